// Pelvaro: the command line is read first, without a display; with no
// command the application starts through its splash window.
#include "commandline.h"
#include "displaycheck.h"
#include "shell.h"

#include <QApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    // A file-size limit makes a write fail, which the checked save reports,
    // instead of killing the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const cli::Invocation invocation = cli::run(arguments, cli::Streams{out, err});
    if (!invocation.startWindows)
        return invocation.status;

    // Qt aborts, in English, when its platform cannot reach a display: say
    // it in French first and stop cleanly.
    if (const std::string problem = displayProblem(
            [](const char *name) -> const char * { return std::getenv(name); });
        !problem.empty()) {
        err << QString::fromStdString(problem) << Qt::endl;
        return cli::kFailed;
    }

    QApplication app(argc, argv);
    setUpApplication(app);

    Shell shell;
    shell.setStartOptions({invocation.distgenPath, invocation.startLoft, invocation.folderProblem});
    QObject::connect(&shell, &Shell::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    shell.start();
    return app.exec();
}
