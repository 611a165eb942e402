#include "platform/ConfigRows.h"
#include "platform/Database.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString err;
    platform::Catalog catalog = platform::Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    platform::EngineError e;
    auto db = err.isEmpty() ? platform::Database::open(platform::ConnectionConfig::fromEnvironment(QDir::currentPath()), catalog, &e)
                            : nullptr;
    if (!db) {
        QMessageBox::critical(nullptr, QStringLiteral(APP_NAME), err.isEmpty() ? e.message : err);
        return 1;
    }
    if (platform::ConfigRows::apply(*db, QStringLiteral(":/data/rows"), &err) < 0) {
        QMessageBox::critical(nullptr, QStringLiteral(APP_NAME), err);
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(QStringLiteral(APP_NAME));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
