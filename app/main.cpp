#include "depart.h"

#include <QApplication>

// Placeholder start-up; the splash window sequence is being written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Depart depart;
    depart.show();
    return app.exec();
}
