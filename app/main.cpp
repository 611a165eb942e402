#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shell::Startup::Options options;
    options.resourcesDir =
        shell::Startup::resourcesFolder(QCoreApplication::applicationDirPath(), QStringLiteral(SPED_RESOURCES_DIR));
    shell::Startup startup(std::move(options));
    return startup.run();
}
