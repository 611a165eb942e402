// Pictures of the program as a clerk sees it, in <build>/screenshots/: the main
// window after the login (main-window.png), every form that exists opened by its
// navigator button (form-<name>.png, with its data form beside it
// form-<name>-data.png), the users list's print manager (printman-operateri.png)
// and its print preview (preview-operateri.png). scripts/screenshot runs it on a
// 1366x768 screen.

#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/xfrmstd.h"
#include "shell/DashboardAction.h"
#include "shell/DashboardLoader.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

// Forms are found from the dashboard's buttons, not from a list kept here, so a new button whose
// form is registered gets its picture without a change to this test. Pictures are taken while the
// clerk's session runs; the files are read back after it.
TEST(MainWindowScreenshotTest, EveryFormAsTheClerkSeesIt)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Old pictures go first: a picture of a form since removed would otherwise stay, and a failed
    // save could pass the reading back on a stale file.
    for (const QString& old : QDir(folder).entryList({QStringLiteral("*.png")}))
        QFile::remove(QDir(folder).filePath(old));
    shell::DashboardModel dashboard;
    ASSERT_TRUE(shell::DashboardLoader::readFile(QStringLiteral(SOURCE_DIR "/resources/dashboard.xml"), dashboard));

    testsupport::TestDatabase tdb;
    ClerkSession clerk(tdb);
    QStringList written;
    // A failed save does not stop the run, and its path is still noted, so the loop at the end
    // reports that file again.
    const auto save = [&](const QImage& image, const QString& name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(file, "PNG")) << file.toStdString();
        written << file;
    };
    clerk.run([&] {
        save(clerk.window().grab().toImage(), QStringLiteral("main-window"));
        framework::FormSetRegistry& registry = framework::FormSetRegistry::instance();
        for (const shell::DashboardModel::Navigator& nav : dashboard.navigators)
            for (const shell::DashboardModel::Folder& f : nav.folders)
                for (const shell::DashboardModel::Button& b : f.buttons) {
                    // A button is skipped when its command gives no form key or a key the registry
                    // does not hold, so forms not yet made do not fail the test.
                    const QString name = shell::DashboardAction::parse(b.command).formKey();
                    if (name.isEmpty() || !registry.contains(name))
                        continue;
                    SCOPED_TRACE(b.caption.toStdString());
                    framework::xfrmstd* browse = clerk.open(b.caption);
                    // This returns from the lambda only: the later forms and the printing are
                    // skipped, while the checks after the run still take place.
                    ASSERT_NE(browse, nullptr);
                    save(clerk.window().grab().toImage(), QStringLiteral("form-") + name);
                    // Not every form need have a data form: when the current form is still the
                    // browse form after the key, no second picture is taken and no Escape is sent
                    // for it.
                    clerk.key(Qt::Key_I, Qt::ControlModifier);
                    if (clerk.form() != browse) {
                        save(clerk.window().grab().toImage(), QStringLiteral("form-") + name + QStringLiteral("-data"));
                        clerk.key(Qt::Key_Escape);
                    }
                    // The click puts the clerk back on the browse form before Escape is sent to
                    // it; a form without a grid is clicked itself.
                    clerk.click(clerk.grid() ? clerk.grid()->viewport() : static_cast<QWidget*>(browse));
                    clerk.key(Qt::Key_Escape);
                }
        // the users list printed: its print manager and the preview
        clerk.open(u"Korisnici aplikacije");
        clerk.key(Qt::Key_F2);
        save(clerk.window().grab().toImage(), QStringLiteral("printman-operateri"));
        clerk.clickButton(u"Pregled prije ispisa");
        const ClerkSession::Preview p = clerk.preview([&] { clerk.clickButton(u"Ispis"); });
        EXPECT_TRUE(p.opened);
        save(p.image, QStringLiteral("preview-operateri"));
    });
    // The main window, print manager and preview give three, so at least nine must come from
    // forms. A form behind two buttons counts twice, though it has one file.
    EXPECT_GE(written.size(), 12);
    for (const QString& file : std::as_const(written)) {
        const QImage saved(file);
        EXPECT_FALSE(saved.isNull()) << file.toStdString();
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}

} // namespace
