/*
 * Checks the navigator as a set of named folders holding buttons, of which one folder is open at a
 * time and choosing a button sends out its command text as a signal. The first tests fill a
 * navigator by hand through the fixture and collect the signals in a list, so they can tell what a
 * call changed from what it emitted. The later ones build it from a dashboard model: once from a
 * small one with image files, once from the shipped dashboard, docked in a main window.
 */
#include "shell/DashboardLoader.h"
#include "shell/NavigatorWidget.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using shell::DashboardModel;
using shell::NavigatorWidget;

namespace {

// Each test starts with two folders, fPos holding two buttons and fRac one, and with nothing
// emitted. The tests rely on fPos being added first, since that makes it the open folder.
class NavigatorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connected before the first folder is added, so a command sent while the navigator is
        // being filled would also land in the list and be seen.
        QObject::connect(&nav, &NavigatorWidget::commandTriggered, [this](const QString& c) { emitted << c; });
        ASSERT_TRUE(nav.addFolder(QStringLiteral("fPos"), QStringLiteral("Pošiljke")));
        ASSERT_TRUE(nav.addFolder(QStringLiteral("fRac"), QStringLiteral("Računi")));
        nav.addButton(QStringLiteral("fPos"), QStringLiteral("Zbirne"), QString(), QStringLiteral("Zbirne pošiljke"),
                      QStringLiteral("do form zbpos_z"));
        // This text is not a command the navigator acts on: the button is made and listed like the
        // others, but choosing it emits nothing.
        nav.addButton(QStringLiteral("fPos"), QStringLiteral("Ništa"), QString(), QString(),
                      QStringLiteral("nije naredba"));
        nav.addButton(QStringLiteral("fRac"), QStringLiteral("Kunska faktura"), QString(), QString(),
                      QStringLiteral("do form spedfakt"));
    }

    NavigatorWidget nav;
    QStringList emitted;
};

} // namespace

TEST_F(NavigatorWidgetTest, FoldersOpenOneAtATime)
{
    EXPECT_EQ(nav.folderNames(), (QStringList{QStringLiteral("fPos"), QStringLiteral("fRac")}));
    EXPECT_EQ(nav.folderCaption(QStringLiteral("fRac")), QStringLiteral("Računi"));
    EXPECT_EQ(nav.buttonCaptions(QStringLiteral("fPos")), (QStringList{QStringLiteral("Zbirne"), QStringLiteral("Ništa")}));
    // Folder names are compared without regard to case, so FPOS clashes with fPos. An empty name
    // and a button for an unknown folder are refused as well, by returning false.
    EXPECT_FALSE(nav.addFolder(QStringLiteral("FPOS"), QStringLiteral("opet")));
    EXPECT_FALSE(nav.addFolder(QString(), QStringLiteral("bez imena")));
    EXPECT_FALSE(nav.addButton(QStringLiteral("nema"), QStringLiteral("x"), QString(), QString(), QString()));

    // The first folder is the open one.
    QToolButton* zbirne = nav.button(QStringLiteral("fPos"), QStringLiteral("Zbirne"));
    QToolButton* kunska = nav.button(QStringLiteral("fRac"), QStringLiteral("Kunska faktura"));
    ASSERT_TRUE(zbirne && kunska);
    EXPECT_EQ(nav.openFolder(), QStringLiteral("fPos"));
    // The navigator is never shown here, so isVisible would be false for both buttons; isVisibleTo
    // asks whether they would show if it were.
    EXPECT_TRUE(zbirne->isVisibleTo(&nav));
    EXPECT_FALSE(kunska->isVisibleTo(&nav));

    // The name is given in another case than fRac and still finds it; openFolder later returns the
    // spelling used when the folder was added.
    EXPECT_TRUE(nav.setOpenFolder(QStringLiteral("frac")));
    EXPECT_TRUE(nav.isFolderOpen(QStringLiteral("fRac")));
    EXPECT_FALSE(nav.isFolderOpen(QStringLiteral("fPos")));
    EXPECT_FALSE(zbirne->isVisibleTo(&nav));
    EXPECT_TRUE(kunska->isVisibleTo(&nav));
    // An unknown name must leave the open folder as it was, not close it.
    EXPECT_FALSE(nav.setOpenFolder(QStringLiteral("nema")));
    EXPECT_EQ(nav.openFolder(), QStringLiteral("fRac"));
    EXPECT_TRUE(emitted.isEmpty());   // opening folders chooses no button
}

TEST_F(NavigatorWidgetTest, ChoosingAButtonEmitsItsCommand)
{
    // The button lies in the closed folder: choosing it opens fRac as well as emitting the
    // command.
    EXPECT_TRUE(nav.activateButton(QStringLiteral("fRac"), QStringLiteral("Kunska faktura")));
    EXPECT_EQ(nav.openFolder(), QStringLiteral("fRac"));
    EXPECT_TRUE(nav.activateButton(QStringLiteral("fPos"), QStringLiteral("Zbirne")));
    // Here the button is found by its command instead of folder and caption, which gives the third
    // entry, equal to the second.
    EXPECT_TRUE(nav.activateCommand(QStringLiteral("do form zbpos_z")));
    EXPECT_EQ(emitted, (QStringList{QStringLiteral("do form spedfakt"), QStringLiteral("do form zbpos_z"),
                                    QStringLiteral("do form zbpos_z")}));

    // A button without an action is there and does nothing.
    emitted.clear();
    // The result tells whether the button was found, not whether something was emitted: true for
    // this one, false for a caption or command nobody has.
    EXPECT_TRUE(nav.activateButton(QStringLiteral("fPos"), QStringLiteral("Ništa")));
    EXPECT_FALSE(nav.activateButton(QStringLiteral("fPos"), QStringLiteral("Nema")));
    EXPECT_FALSE(nav.activateCommand(QStringLiteral("do form nema")));
    EXPECT_TRUE(emitted.isEmpty());
}

TEST(NavigatorWidgetBuildTest, ButtonsCarryCaptionIconAndTooltip)
{
    // Only zbirne.png is written to the folder. The second button names nema.png, which is not
    // there, and must still be built, with an empty icon.
    QTemporaryDir dir;
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(QStringLiteral("zbirne.png"))));

    DashboardModel::Navigator model;
    model.name = QStringLiteral("oNav");
    model.folders.append({QStringLiteral("fPos"), QStringLiteral("Pošiljke"),
                          {{QStringLiteral("Zbirne"), QStringLiteral("zbirne.png"), QStringLiteral("Savjet"),
                            QStringLiteral("do form zbpos_z"), {}},
                           {QStringLiteral("Bez ikone"), QStringLiteral("nema.png"), QString(), QString(), {}}}});
    NavigatorWidget nav;
    // The folder is set before build, because the model holds bare file names that have to be
    // looked up in it.
    nav.setImageFolder(dir.path());
    nav.build(model);
    QToolButton* b = nav.button(QStringLiteral("fPos"), QStringLiteral("Zbirne"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("Zbirne"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Savjet"));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QToolButton* bare = nav.button(QStringLiteral("fPos"), QStringLiteral("Bez ikone"));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->icon().isNull());
}

TEST(NavigatorWidgetBuildTest, ShippedDashboardInAFixedDock)
{
    DashboardModel m;
    QString fatal;
    const QString path = QStringLiteral(SOURCE_DIR "/resources/dashboard.xml");
    ASSERT_TRUE(shell::DashboardLoader::readFile(path, m, &fatal)) << fatal.toStdString();
    // One navigator exactly, so the index 0 used below is valid.
    ASSERT_EQ(m.navigators.size(), 1);

    QMainWindow window;
    window.resize(1000, 700);
    auto* nav = new NavigatorWidget;
    nav->build(m.navigators[0]);
    QDockWidget* dock = nav->dockInto(&window);
    // The window has to be shown before the width is read, as Qt lays out the dock only then.
    window.show();

    EXPECT_EQ(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
    EXPECT_EQ(nav->width(), NavigatorWidget::kWidth);
    EXPECT_EQ(nav->folderNames().size(), m.navigators[0].folders.size());
    EXPECT_EQ(nav->openFolder(), m.navigators[0].folders[0].name);

    QStringList emitted;
    QObject::connect(nav, &NavigatorWidget::commandTriggered, [&](const QString& c) { emitted << c; });
    // The folder name and caption come from the shipped dashboard file, so renaming either there
    // fails this check.
    EXPECT_TRUE(nav->activateButton(QStringLiteral("fldRacuni"), QStringLiteral("Kunska faktura")));
    EXPECT_EQ(emitted, QStringList{QStringLiteral("do form spedfakt")});
}
