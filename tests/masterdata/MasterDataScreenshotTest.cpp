// Pictures of the master-data forms as a clerk sees them over the demo rows, in
// <build>/screenshots/: every list of the navigator opened by its button
// (form-<name>.png) with its data form on a demo row beside it
// (form-<name>-data.png): a demo partner's form, the services form with its grid
// of foreign texts. scripts/screenshot runs it on a 1366x768 screen after the
// shell's pictures.

#include "app/demo/DemoData.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/xfrmstd.h"
#include "shell/DashboardAction.h"
#include "shell/DashboardLoader.h"
#include "tests/support/ClerkSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

namespace {

TEST(MasterDataScreenshotTest, ScreenshotsOfTheListsOverTheDemoRows)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    shell::DashboardModel dashboard;
    ASSERT_TRUE(shell::DashboardLoader::readFile(QStringLiteral(SOURCE_DIR "/resources/dashboard.xml"), dashboard));

    testsupport::TestDatabase tdb;
    QString err;
    ASSERT_GT(DemoData::apply(tdb.db(), &err), 0) << err.toStdString();
    ClerkSession clerk(tdb);
    QStringList written;
    const auto save = [&](const QString& name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        const QImage shot = clerk.window().grab().toImage();
        EXPECT_FALSE(shot.isNull()) << file.toStdString();
        EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
        written << file;
    };
    const QStringList folders{QStringLiteral("fldSifarnici"), QStringLiteral("fldTarife"), QStringLiteral("fldKnjigovodstvo")};
    clerk.run([&] {
        framework::FormSetRegistry& registry = framework::FormSetRegistry::instance();
        for (const shell::DashboardModel::Navigator& nav : dashboard.navigators)
            for (const shell::DashboardModel::Folder& f : nav.folders) {
                if (!folders.contains(f.name))
                    continue;
                for (const shell::DashboardModel::Button& b : f.buttons) {
                    const QString name = shell::DashboardAction::parse(b.command).formKey();
                    if (name.isEmpty() || !registry.contains(name))
                        continue;
                    SCOPED_TRACE(b.caption.toStdString());
                    framework::xfrmstd* browse = clerk.open(b.caption);
                    ASSERT_NE(browse, nullptr);
                    save(QStringLiteral("form-") + name);
                    if (clerk.rows() > 0)
                        clerk.clickRow(0);
                    clerk.key(Qt::Key_I, Qt::ControlModifier);
                    if (clerk.form() != browse) {
                        save(QStringLiteral("form-") + name + QStringLiteral("-data"));
                        clerk.key(Qt::Key_Escape);
                    }
                    clerk.click(clerk.grid() ? clerk.grid()->viewport() : static_cast<QWidget*>(browse));
                    clerk.key(Qt::Key_Escape);
                }
            }
    });
    EXPECT_GE(written.size(), 20);
    for (const QString& file : std::as_const(written))
        std::printf("screenshot: %s\n", qPrintable(file));
}

} // namespace
