// The program as app/main.cpp starts it, ending the moment its login dialog has been
// painted.

#include "app/ProgramOptions.h"
#include "bench/startup/PaintedExit.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shell::Startup::Options options = app::ProgramOptions::make();
    options.runDialog = [](QDialog& dialog) { PaintedExit::showAndExit(dialog); };
    shell::Startup startup(std::move(options));
    return startup.run();
}
