#include "shell/MainWindow.h"
#include "tests/shell/StartupFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class MainWindowScreenshotTest : public shelltest::StartupFixture {};

// The program as it starts for a logged-in user, saved as a picture in the build
// folder: <build>/screenshots/main-window.png, and code-list.png with a code list open.
TEST_F(MainWindowScreenshotTest, MainWindowAfterLogin)
{
    addAna();
    shell::Startup::Options o = options();
    o.resourcesDir = QStringLiteral(SOURCE_DIR "/resources");
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("main-window.png"));
    QFile::remove(file);
    QSize size;
    o.whileRunning = [&](shell::MainWindow& w) {
        QCoreApplication::processEvents();
        const QPixmap shot = w.grab();
        size = shot.size();
        EXPECT_TRUE(shot.save(file, "PNG"));
        // and with the branches' code list open from its navigator button
        w.runCommand(QStringLiteral("do form poslovnice"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QStringLiteral("code-list.png")), "PNG"));
        w.close();
    };
    shell::Startup startup(std::move(o));
    EXPECT_EQ(startup.run(), shell::Startup::ExitOk);
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull()) << file.toStdString();
    EXPECT_EQ(saved.size(), size);
    EXPECT_GE(saved.width(), 800);
    std::printf("screenshot: %s\n", qPrintable(file));
}

} // namespace
