/*
 * Creates the QApplication first, then returns the startup's result as exit code.
 */
#include "app/ProgramOptions.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shell::Startup startup(app::ProgramOptions::make());
    return startup.run();
}
