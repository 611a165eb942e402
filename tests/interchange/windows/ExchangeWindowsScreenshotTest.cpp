// Pictures of the export and import windows for <build>/screenshots/ (scripts/screenshot
// runs it on a 1366x768 screen): the export's pages with a list and ORBIKAS chosen,
// the import's pages with the demo packet read.

#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrm.h"
#include "interchange/windows/WindowServices.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/ClerkSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QTabBar>
#include <gtest/gtest.h>

using testsupport::ClerkSession;

// Walks through the export and then the import in a single session and saves a PNG of the whole
// session window at each stop. The fakes for dialog and clock are registered before the session
// starts and withdrawn after clerk.run, and the fake dialog answers with the demo packet that the
// import reads. The steps build on each other: a list must exist before the packing page is shown,
// and the file must be read before the import can list.
TEST(ExchangeWindowsScreenshotTest, ScreenshotsOfTheExportAndImportPages)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::TestDatabase tdb;
    ictest::SenderDocuments docs(tdb.db());
    ictest::FakeDialogs dialogs;
    // The end box starts on this day, so typing just the start gives 15 to 16 March.
    ictest::FakeClock clock(QDate(2024, 3, 16));
    dialogs.answer = QStringLiteral(SOURCE_DIR "/data/demo/packet/ZORVANETAData.XML");
    interchange::WindowServices::setDialogs(&dialogs);
    interchange::WindowServices::setClock(&clock);

    ClerkSession clerk(tdb);
    QStringList written;
    const auto save = [&](const QString& name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        const QImage shot = clerk.window().grab().toImage();
        EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
        written << file;
    };
    const auto tab = [&](int i) {
        QTabBar* bar = clerk.activeForm()->findChild<framework::xpgfstd*>()->tabBar();
        clerk.click(bar, bar->tabRect(i).center());
    };
    clerk.run([&] {
        clerk.open(u"Slanje podataka");
        ASSERT_NE(clerk.activeForm(), nullptr);
        clerk.clickBox(u"Izdvoji dokumente napravljene u periodu  od");
        clerk.key(Qt::Key_Home);
        clerk.type(u"15032024");
        save(QStringLiteral("sender-odabir"));
        clerk.clickButton(u"Izdvoji dokumente");
        save(QStringLiteral("sender-dokumenti"));
        clerk.clickButton(u"Pripremi dokumente za slanje");
        auto* format = clerk.activeForm()->findChild<QComboBox*>(QStringLiteral("packetformat"));
        ASSERT_NE(format, nullptr);
        // The click opens the drop-down and Escape closes it again, leaving the focus on the box
        // for Home and Down.
        clerk.click(format);
        clerk.key(Qt::Key_Escape);
        clerk.key(Qt::Key_Home);
        clerk.key(Qt::Key_Down);
        EXPECT_EQ(format->currentText(), u"ORBIKAS v1.0");
        save(QStringLiteral("sender-pakiranje-orbikas"));
        // Pages count from 0, so this is the fourth one, Slanje.
        tab(3);
        save(QStringLiteral("sender-slanje"));

        clerk.open(u"Prijem dokumenata");
        save(QStringLiteral("receiver-prijem"));
        clerk.clickButton(u"Učitaj datoteku");
        save(QStringLiteral("receiver-odabir"));
        clerk.clickButton(u"Izdvoji dokumente");
        save(QStringLiteral("receiver-ucitavanje"));
    });
    // Reached even when an ASSERT inside the lambda fails, as that leaves the lambda and not the
    // test.
    interchange::WindowServices::setDialogs(nullptr);
    interchange::WindowServices::setClock(nullptr);
    for (const QString& file : std::as_const(written))
        std::printf("screenshot: %s\n", qPrintable(file));
}
