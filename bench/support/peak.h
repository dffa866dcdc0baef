// The highest resident size of a fresh process, for the memory benchmarks: a
// benchmark runs its own program again as a child ("--peak-child WHAT FILE"),
// the child does WHAT over FILE and prints its own peak, in kB.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace bench {

// Runs this program again as a child doing `what` over `file` and gives the
// child's highest resident size in kB, or -1. The child reports it itself
// (ownPeak): the kernel's resource usage of a child started from a large
// parent may carry the parent's size.
inline long peakOfChild(const char *what, const QString &file)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak-child"), QString::fromLatin1(what), file});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long peak = child.readAllStandardOutput().trimmed().toLong(&ok);
    return ok ? peak : -1;
}

// The highest resident size of this process so far, in kB, or -1.
inline long ownPeak()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace bench
