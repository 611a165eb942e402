/*
 * Feeds small XML dashboards, and the one shipped with the program, to DashboardLoader and checks
 * the DashboardModel it fills. The tests go from how an element finds its handler, through
 * navigators, folders, buttons and menus, to the command text that DashboardDispatcher turns into
 * an opened form. Three outcomes are kept apart throughout: an element without a handler is passed
 * over silently, a faulty element is dropped with a line in messages, and a fault at the root
 * makes read() return false with a text in fatal. Models are built from literals wrapped by dash()
 * and nav(), so most tests need no file.
 */
#include "shell/DashboardDispatcher.h"
#include "shell/DashboardLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shell::DashboardAction;
using shell::DashboardDispatcher;
using shell::DashboardLoader;
using shell::DashboardModel;

namespace {

// The dashboard around the given children.
QString dash(const QString& inner)
{
    // The root needs both this tag and this class with its library part; without them read()
    // succeeds but builds nothing, as RootWithoutDashboardBuildsNothing shows.
    return QStringLiteral("<Dashboard class=\"genclass.dashboard\">") + inner + QStringLiteral("</Dashboard>");
}

// Wraps the folders in a navigator that has the fixed name oNav, the name under which
// folderNames() and the tests look it up again.
QString nav(const QString& folders)
{
    return QStringLiteral("<Navigator class=\"genclass.navigator\" name=\"oNav\">") + folders
           + QStringLiteral("</Navigator>");
}

// Reads XML that must not fail fatally. EXPECT is used because a gtest ASSERT cannot stand in a
// function that returns a value; after a failure the caller goes on with whatever the model holds.
DashboardModel load(const QString& xml)
{
    DashboardModel m;
    QString fatal;
    EXPECT_TRUE(DashboardLoader::read(xml, m, &fatal)) << fatal.toStdString();
    return m;
}

// Names of oNav's folders in model order. A missing navigator gives an empty list, as one without
// folders does, so a comparison with expected names fails cleanly instead of following a null
// pointer.
QStringList folderNames(const DashboardModel& m)
{
    QStringList out;
    if (const DashboardModel::Navigator* n = m.navigator(QStringLiteral("oNav")))
        for (const DashboardModel::Folder& f : n->folders)
            out << f.name;
    return out;
}

QString shippedDashboard()
{
    // SOURCE_DIR has to be a string literal set by the build, because it is joined to the path by
    // literal concatenation at compile time.
    return QStringLiteral(SOURCE_DIR "/resources/dashboard.xml");
}

} // namespace

// A class with a dot names its library: genclass.dashboard leads to
// genclass_xmlrsc.dashboard_handler whoever asks. A class without one is looked up in the asker's
// library, so navigator is found from genclass_xmlrsc but not from xmlrsc. Only an element without
// a class attribute is resolved by its tag.
TEST(DashboardLoaderTest, HandlerResolution)
{
    struct Case {
        // Whether the attribute is present at all, kept apart from its value. Once it is present
        // the tag no longer helps: Menu with class basehandler gets nothing, while Menu without a
        // class gets xmlrsc.menu_handler.
        bool hasClass;
        const char* cls;
        // The library of the handler that is asking; it completes a class written without a
        // library.
        const char* asker;
        const char* name;
        // The full handler name, or "" when there is none and the element is to be skipped.
        const char* handler;
    };
    // Case in the class does not matter: GenClass.Navigator resolves like genclass.navigator.
    // Blanks do matter, so " navigator" finds nothing.
    const Case cases[] = {
        {true, "genclass.dashboard", "xmlrsc", "Dashboard", "genclass_xmlrsc.dashboard_handler"},
        {true, "GenClass.Navigator", "xmlrsc", "Navigator", "genclass_xmlrsc.navigator_handler"},
        {true, "navigator", "genclass_xmlrsc", "Navigator", "genclass_xmlrsc.navigator_handler"},
        {true, "navigator_folder", "genclass_xmlrsc", "Navigator_Folder", "genclass_xmlrsc.navigator_folder_handler"},
        {true, "navigator", "xmlrsc", "Navigator", ""},         // not in the asker's library
        {true, "dashboard", "xmlrsc", "Dashboard", ""},
        {false, "", "xmlrsc", "Dashboard", ""},
        {false, "", "genclass_xmlrsc", "Navigator", ""},        // by name always in xmlrsc
        {false, "", "genclass_xmlrsc", "Navigator_Folder", ""},
        {false, "", "genclass_xmlrsc", "Navigator_FolderItem", ""},
        {false, "", "genclass_xmlrsc", "Object", ""},
        {false, "", "genclass_xmlrsc", "Menu", "xmlrsc.menu_handler"},
        {false, "", "xmlrsc", "Pad", "xmlrsc.pad_handler"},
        {false, "", "xmlrsc", "Item", "xmlrsc.item_handler"},
        {false, "", "genclass_xmlrsc", "Toolbar", "xmlrsc.toolbar_handler"},
        {false, "", "genclass_xmlrsc", "MenuBar", ""},           // only the exact tag has one
        {true, "menu", "genclass_xmlrsc", "Menu", "xmlrsc.menu_handler"},   // the base library's class
        {true, "menu", "xmlrsc", "Menu", "xmlrsc.menu_handler"},
        {true, "xmlrsc.menu", "genclass_xmlrsc", "Menu", ""},    // library "xmlrsc_xmlrsc"
        {true, "a.genclass.navigator", "xmlrsc", "Navigator", ""},
        {true, " navigator", "genclass_xmlrsc", "Navigator", ""}, // the class is taken unchanged
        {true, "", "genclass_xmlrsc", "Navigator", ""},
        {true, "basehandler", "xmlrsc", "Menu", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DashboardLoader::handlerFor(c.hasClass, QString::fromUtf8(c.cls), QString::fromUtf8(c.asker),
                                              QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.handler))
            << c.cls << " / " << c.asker << " / " << c.name;
}

TEST(DashboardLoaderTest, BuildsNavigatorToolbarAndButtonsInFileOrder)
{
    // The toolbar stands before the navigator so that the order of members can be told from an
    // order by kind. Folder and button classes appear both with and without the library part, and
    // both forms must work.
    const DashboardModel m = load(dash(
        QStringLiteral("<Object class=\"xtbrstdmanagednav\" name=\"oTbr\"/>")
        + nav(QStringLiteral(
            "<Folder class=\"navigator_folder\" name=\"fA\" prompt=\"Prva\">"
            "  <FolderItem class=\"navigator_folderitem\" id=\"9\" name=\"x\" prompt=\"Jedan\" command=\"do form zbpos_z\""
            "              image=\"a.png\" message=\"Savjet\"/>"
            "  <!-- a comment is no element -->"
            "  <FolderItem class=\"genclass.navigator_folderitem\" prompt=\"Dva\" command=\"nešto drugo\"/>"
            "</Folder>"
            "<Folder class=\"genclass.navigator_folder\" name=\"fB\" prompt=\"Druga\">"
            "  <FolderItemX class=\"navigator_folderitem\" prompt=\"Tri\" command=\"DO FORM Spedfakt\"/>"
            "</Folder>"))));
    EXPECT_TRUE(m.hasDashboard);
    EXPECT_TRUE(m.messages.isEmpty()) << m.messages.join(u'\n').toStdString();
    // Must stop the test when it fails, since members[0] and members[1] are read next.
    ASSERT_EQ(m.members.size(), 2);
    EXPECT_EQ(m.members[0].name, QStringLiteral("oTbr"));
    EXPECT_EQ(m.members[0].kind, DashboardModel::Member::Kind::Toolbar);
    EXPECT_EQ(m.members[1].kind, DashboardModel::Member::Kind::Navigator);
    EXPECT_EQ(m.toolbars, QStringList{QStringLiteral("oTbr")});
    // Two names can come back only if oNav was found and has two folders, so this check also
    // covers the dereference and the indexing that follow.
    ASSERT_EQ(folderNames(m), (QStringList{QStringLiteral("fA"), QStringLiteral("fB")}));

    const DashboardModel::Navigator& n = *m.navigator(QStringLiteral("oNav"));
    EXPECT_EQ(n.folders[0].caption, QStringLiteral("Prva"));
    ASSERT_EQ(n.folders[0].buttons.size(), 2);
    const DashboardModel::Button& b = n.folders[0].buttons[0];
    EXPECT_EQ(b.caption, QStringLiteral("Jedan"));
    EXPECT_EQ(b.image, QStringLiteral("a.png"));
    EXPECT_EQ(b.tooltip, QStringLiteral("Savjet"));
    EXPECT_EQ(b.action, DashboardAction::doForm(QStringLiteral("zbpos_z")));
    // Not an action: the button is there and does nothing.
    EXPECT_EQ(n.folders[0].buttons[1].caption, QStringLiteral("Dva"));
    EXPECT_TRUE(n.folders[0].buttons[1].action.isNone());
    // A tag that begins with the expected one is taken as it.
    ASSERT_EQ(n.folders[1].buttons.size(), 1);
    EXPECT_EQ(n.folders[1].buttons[0].action.formKey(), QStringLiteral("spedfakt"));
    // Forms are listed in file order and in lower case: Spedfakt comes out as spedfakt, and the
    // button with no action adds no entry.
    EXPECT_EQ(m.formNames(), (QStringList{QStringLiteral("zbpos_z"), QStringLiteral("spedfakt")}));
}

TEST(DashboardLoaderTest, ElementsWithoutHandlerAreSkippedSilently)
{
    // Only oKriva and oNav get through. oBez and oTbr have no class, and their tags have no
    // handler by name; oRazmak fails on the leading blank in its class. oNepoznat shows that a
    // good class is not enough under an unknown tag.
    const DashboardModel m = load(dash(QStringLiteral(
        "<Navigator name=\"oBez\"><Folder class=\"navigator_folder\" name=\"f\" prompt=\"x\"/></Navigator>"
        "<Object name=\"oTbr\"/>"
        "<Object class=\"navigator\" name=\"oKriva\"/>"   // a navigator after all: a class chooses
        "<Navigator class=\" navigator\" name=\"oRazmak\"/>"
        "<Navigator class=\"genclass.navigator\" name=\"oNav\">"
        "  <Folder name=\"fBez\" prompt=\"bez klase\">"
        "    <FolderItem class=\"navigator_folderitem\" prompt=\"ne vidi se\" command=\"do form a\"/>"
        "  </Folder>"
        "  <Folder class=\"navigator_folder\" name=\"fIma\" prompt=\"s klasom\">"
        "    <FolderItem prompt=\"bez klase\" command=\"do form b\"/>"
        "    <FolderItem class=\"navigator_folderitem\" prompt=\"s klasom\" command=\"do form c\"/>"
        "  </Folder>"
        "  <Folder class=\"nema_takve\" name=\"fNema\" prompt=\"nema\"/>"
        "</Navigator>"
        "<Unknown class=\"genclass.navigator\" name=\"oNepoznat\"/>")));
    // An element that finds no handler is not an error, so nothing may be reported for any of the
    // skipped ones.
    EXPECT_TRUE(m.messages.isEmpty()) << m.messages.join(u'\n').toStdString();
    ASSERT_EQ(m.members.size(), 2);
    EXPECT_EQ(m.members[0].name, QStringLiteral("oKriva"));
    EXPECT_EQ(m.members[1].name, QStringLiteral("oNav"));
    EXPECT_TRUE(m.toolbars.isEmpty());
    EXPECT_EQ(folderNames(m), QStringList{QStringLiteral("fIma")});
    // Form a goes down with its folder, which has no class, although the button itself has one.
    // Form b is lost because its own button has no class.
    EXPECT_EQ(m.formNames(), QStringList{QStringLiteral("c")});
}

TEST(DashboardLoaderTest, RootWithoutDashboardBuildsNothing)
{
    // Four ways to miss the dashboard: no class, a class without its library (the root is not
    // resolved from genclass_xmlrsc), a misspelt tag and a different tag. The last two carry the
    // right class, so the tag counts as well.
    for (const QString& xml :
         {QStringLiteral("<Dashboard>") + nav(QString()) + QStringLiteral("</Dashboard>"),
          QStringLiteral("<Dashboard class=\"dashboard\">") + nav(QString()) + QStringLiteral("</Dashboard>"),
          QStringLiteral("<Dashbord class=\"genclass.dashboard\">") + nav(QString()) + QStringLiteral("</Dashbord>"),
          QStringLiteral("<Shell class=\"genclass.dashboard\">") + nav(QString()) + QStringLiteral("</Shell>")}) {
        // load() also expects read() to return true here: a root that builds nothing is not a
        // fatal error.
        const DashboardModel m = load(xml);
        EXPECT_FALSE(m.hasDashboard) << xml.toStdString();
        EXPECT_TRUE(m.members.isEmpty());
        EXPECT_TRUE(m.messages.isEmpty());
    }
}

TEST(DashboardLoaderTest, RootErrorsAreFatal)
{
    DashboardModel m;
    QString fatal;
    // Neither element is closed, so the XML parser fails and the model must stay without a
    // dashboard.
    EXPECT_FALSE(DashboardLoader::read(QStringLiteral("<Dashboard class=\"genclass.dashboard\"><Navigator>"), m, &fatal));
    EXPECT_TRUE(fatal.contains(QStringLiteral("nije ispravan XML"))) << fatal.toStdString();
    EXPECT_FALSE(m.hasDashboard);

    // The same string serves several reads; it is emptied before each so that a text left by the
    // previous failure cannot satisfy the next check.
    fatal.clear();
    // An empty text is no XML document, so it is fatal too and not taken as an empty dashboard.
    EXPECT_FALSE(DashboardLoader::read(QString(), m, &fatal));
    EXPECT_FALSE(fatal.isEmpty());

    // The root's handler fails: the dashboard exists already.
    ASSERT_TRUE(DashboardLoader::read(dash(nav(QString())), m, &fatal));
    fatal.clear();
    // Reads into the same m on purpose: it already holds the dashboard of the read before, and a
    // second one is refused. A model can therefore take only one successful dashboard.
    EXPECT_FALSE(DashboardLoader::read(dash(QString()), m, &fatal));
    EXPECT_TRUE(fatal.contains(QStringLiteral("Dashboard"))) << fatal.toStdString();

    // So does a dashboard handler inside it: its errors are not caught below the root.
    DashboardModel m2;
    fatal.clear();
    EXPECT_FALSE(DashboardLoader::read(dash(QStringLiteral("<Object class=\"genclass.dashboard\"/>")), m2, &fatal));
    EXPECT_FALSE(fatal.isEmpty());

    DashboardModel m3;
    fatal.clear();
    // A new temporary directory is empty, so dashboard.xml is certain to be missing from it.
    QTemporaryDir dir;
    EXPECT_FALSE(DashboardLoader::readFile(dir.filePath(QStringLiteral("dashboard.xml")), m3, &fatal));
    EXPECT_TRUE(fatal.contains(QStringLiteral("nije moguće pročitati"))) << fatal.toStdString();
}

TEST(DashboardLoaderTest, ElementErrorsSkipTheElementAndGoOn)
{
    // Six faults in file order: a folder name starting with a digit, FA repeating fA (names ignore
    // case), a foldername that does not exist, a button with no folder, a second oNav and a
    // navigator with an empty name. The valid toolbar stands last to show that reading continues
    // after all of them.
    const DashboardModel m = load(dash(
        nav(QStringLiteral(
            "<Folder class=\"navigator_folder\" name=\"1los\" prompt=\"Loše ime\">"
            "  <FolderItem class=\"navigator_folderitem\" prompt=\"nestaje\" command=\"do form a\"/>"
            "</Folder>"
            "<Folder class=\"navigator_folder\" name=\"fA\" prompt=\"A\"/>"
            "<Folder class=\"navigator_folder\" name=\"FA\" prompt=\"opet A\"/>"
            "<Folder class=\"navigator_folder\" name=\"fB\" prompt=\"B\">"
            "  <FolderItem class=\"navigator_folderitem\" foldername=\"nema\" prompt=\"kamo\" command=\"do form b\"/>"
            "  <FolderItem class=\"navigator_folderitem\" prompt=\"ostaje\" command=\"do form c\"/>"
            "</Folder>"
            // A button handed straight to the navigator has no folder.
            "<FolderItem class=\"navigator_folderitem\" prompt=\"bez mape\" command=\"do form d\"/>"))
        + QStringLiteral("<Navigator class=\"navigator\" name=\"oNav\"/>"
                         "<Navigator class=\"navigator\" name=\"\"/>"
                         "<Object class=\"xtbrstdmanagednav\" name=\"oTbr\"/>")));
    EXPECT_EQ(folderNames(m), (QStringList{QStringLiteral("fA"), QStringLiteral("fB")}));
    // Only c has a folder to live in: a is lost with the folder 1los, b names a folder that does
    // not exist, and d has no folder at all.
    EXPECT_EQ(m.formNames(), QStringList{QStringLiteral("c")});
    EXPECT_EQ(m.toolbars, QStringList{QStringLiteral("oTbr")});   // the loader went on
    // One message for each fault. The button inside the rejected folder 1los adds none of its own,
    // so message 1 is already the one about the repeated folder.
    ASSERT_EQ(m.messages.size(), 6) << m.messages.join(u'\n').toStdString();
    EXPECT_TRUE(m.messages[0].contains(QStringLiteral("\"1los\""))) << m.messages[0].toStdString();
    EXPECT_TRUE(m.messages[1].contains(QStringLiteral("već postoji")));
    EXPECT_TRUE(m.messages[2].contains(QStringLiteral("\"nema\" ne postoji")));
    EXPECT_TRUE(m.messages[4].contains(QStringLiteral("\"oNav\" već postoji")));
    // Each message is expected to lead the reader to the place in the XML, so it starts with the
    // word for line.
    EXPECT_TRUE(m.messages[0].startsWith(QStringLiteral("Redak ")));
}

TEST(DashboardLoaderTest, AttributeValuesAreCleanedUp)
{
    // Double quotes are removed wherever they stand, even inside the text, and the blanks at both
    // ends go as well.
    EXPECT_EQ(DashboardLoader::cleanValue(QStringLiteral("  Zbirne \"nove\" pošiljke  ")),
              QStringLiteral("Zbirne nove pošiljke"));
    // The blanks here lie inside the quotes, so trimming has to work on the text left after the
    // quotes are gone; trimming first would leave " do form zbpos_z ".
    EXPECT_EQ(DashboardLoader::cleanValue(QStringLiteral("\" do form zbpos_z \"")), QStringLiteral("do form zbpos_z"));

    // The same cleaning seen through the parser: the quotes arrive once as &quot; entities and
    // once raw in attributes delimited by apostrophes. The name is cleaned before it is used, so
    // the folder is called fA.
    const DashboardModel m = load(dash(
        nav(QStringLiteral("<Folder class=\"navigator_folder\" name=\" &quot;fA&quot; \" prompt=\" Mapa \">"
                           "  <FolderItem class=\"navigator_folderitem\" prompt=' Kaže \"da\" ' message=\"  \""
                           "              command=' \"do form zbpos_z\" ' image=\" a.png\"/>"
                           "</Folder>"))));
    ASSERT_EQ(folderNames(m), QStringList{QStringLiteral("fA")});
    const DashboardModel::Folder& f = m.navigator(QStringLiteral("oNav"))->folders[0];
    EXPECT_EQ(f.caption, QStringLiteral("Mapa"));
    ASSERT_EQ(f.buttons.size(), 1);
    EXPECT_EQ(f.buttons[0].caption, QStringLiteral("Kaže da"));
    // The message holds two blanks and nothing else, which cleans to an empty tooltip.
    EXPECT_EQ(f.buttons[0].tooltip, QString());
    EXPECT_EQ(f.buttons[0].image, QStringLiteral("a.png"));
    EXPECT_EQ(f.buttons[0].command, QStringLiteral("do form zbpos_z"));
    EXPECT_EQ(f.buttons[0].action.formName(), QStringLiteral("zbpos_z"));
}

TEST(DashboardLoaderTest, DoFormActions)
{
    struct Case {
        const char* command;
        const char* form;   // nullptr: no action
    };
    // A command is an action only if it has exactly three words, the first two being do and form
    // in any case, with any number of blanks between and around them. "do form" has too few words,
    // "do form zbpos_z with 1" has too many.
    const Case cases[] = {
        {"do form zbpos_z", "zbpos_z"},
        {"DO FORM ZBPOS_Z", "zbpos_z"},
        {"Do Form  Spedfakt", "spedfakt"},
        {"  do   form   izbpos_z  ", "izbpos_z"},
        {"", nullptr},
        {"do form", nullptr},
        {"do form zbpos_z with 1", nullptr},
        {"do zbpos_z", nullptr},
        {"form zbpos_z", nullptr},
        {"run form zbpos_z", nullptr},
        {"doform zbpos_z", nullptr},
        {"quit", nullptr},
    };
    for (const Case& c : cases) {
        const DashboardAction a = DashboardAction::parse(QString::fromUtf8(c.command));
        // The null check must come first, since the other branch turns form into a string to
        // compare.
        if (!c.form)
            EXPECT_TRUE(a.isNone()) << c.command;
        else
            EXPECT_EQ(a.formKey(), QString::fromUtf8(c.form)) << c.command;
    }

    // The opener gets the lower-case name, anew for each choice; a name without a
    // form is the outcome's to report.
    QStringList opened;
    // The opener's return value decides the outcome: true becomes Opened, false NoSuchForm. It
    // captures opened by reference, so that list is declared before the dispatcher and outlives
    // it.
    const DashboardDispatcher d([&](const QString& name) {
        if (name != u"zbpos_z")
            return false;
        opened << name;
        return true;
    });
    EXPECT_EQ(d.perform(QStringLiteral("do form ZBPOS_Z")), DashboardDispatcher::Outcome::Opened);
    EXPECT_EQ(d.perform(QStringLiteral("do form zbpos_z")), DashboardDispatcher::Outcome::Opened);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("zbpos_z"), QStringLiteral("zbpos_z")}));
    EXPECT_EQ(d.perform(QStringLiteral("do form spedfakt")), DashboardDispatcher::Outcome::NoSuchForm);
    // A text that is no form command is told apart from a command whose form is unknown.
    EXPECT_EQ(d.perform(QStringLiteral("nešto")), DashboardDispatcher::Outcome::NoAction);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(DashboardDispatcher::noSuchFormMessage(QStringLiteral("spedfakt")).contains(QStringLiteral("\"spedfakt\"")));
    // A dispatcher without an opener answers as if no form existed instead of calling an empty
    // function.
    EXPECT_EQ(DashboardDispatcher(nullptr).perform(QStringLiteral("do form a")), DashboardDispatcher::Outcome::NoSuchForm);
}

TEST(DashboardLoaderTest, MenusAreDefinedInElementOrder)
{
    // Menu, Pad and Item find their handlers by tag alone, so most have no class here. The item
    // ids run 5, 2, 3, x, 4 so that file order and order by id give different results.
    const DashboardModel m = load(dash(QStringLiteral(
        "<Menu name=\"mGlavni\">"
        "  <Pad name=\"pA\" id=\"1\" prompt=\"Prvi\">"
        "    <Item id=\"5\" prompt=\"Pet\" command=\"do form a\" keyName=\"CTRL+P\" keyLabel=\"Ctrl+P\" message=\"poruka\"/>"
        "    <Item id=\"2\" prompt=\"Dva\" command=\"do form b\" keyLabel=\"bez tipke\"/>"
        "    <Item id=\"3\" name=\"subM\" prompt=\"Podizbornik\" command=\"do form ignorirano\">"
        "      <Item id=\"1\" prompt=\"Dolje\" command=\"do form c\"/>"
        "    </Item>"
        "    <Item id=\"x\" prompt=\"Loš broj\" command=\"do form d\"/>"
        "    <Item id=\"4\" prompt=\"Bez imena\"><Item id=\"1\" prompt=\"gubi se\"/></Item>"
        "  </Pad>"
        "  <Pad prompt=\"Bez imena\"/>"
        "</Menu>"
        "<Menu class=\"menu\" name=\"mDrugi\"><Pad class=\"pad\" name=\"pB\"/></Menu>"
        "<Menu class=\"genclass.menu\" name=\"mTreci\"/>"
        "<Menu class=\"nema.menu\" name=\"mNema\"/>"
        "<Toolbar><Menu name=\"mUnutra\"/></Toolbar>")));
    // mGlavni, mDrugi and mTreci. The class nema.menu finds no handler, and mUnutra is lost
    // because nothing inside a Toolbar element is read.
    ASSERT_EQ(m.menus.size(), 3) << m.messages.join(u'\n').toStdString();
    EXPECT_EQ(m.menus[1].name, QStringLiteral("mDrugi"));
    EXPECT_EQ(m.menus[2].name, QStringLiteral("mTreci"));
    ASSERT_EQ(m.menus[1].pads.size(), 1);
    EXPECT_TRUE(m.members.isEmpty());   // a toolbar element builds nothing

    // The menu is found although the case differs from mGlavni.
    const DashboardModel::Menu& mg = *m.menu(QStringLiteral("mglavni"));
    // The pad without a name is dropped with a message, leaving pA alone.
    ASSERT_EQ(mg.pads.size(), 1);
    const QList<DashboardModel::MenuItem>& items = mg.pads[0].items;
    // Four of the five items remain: the one whose id is "x" is not defined, because the id must
    // be a number.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].id, 5);
    EXPECT_EQ(items[1].id, 2);
    EXPECT_EQ(items[0].keyName, QStringLiteral("CTRL+P"));
    EXPECT_EQ(items[0].keyLabel, QStringLiteral("Ctrl+P"));
    EXPECT_EQ(items[0].message, QStringLiteral("poruka"));
    EXPECT_TRUE(items[1].keyName.isEmpty());
    EXPECT_TRUE(items[1].keyLabel.isEmpty());   // no shortcut without keyName
    EXPECT_EQ(items[2].subMenu, QStringLiteral("subM"));
    EXPECT_TRUE(items[2].action.isNone());      // an item with content opens its sub-menu only
    ASSERT_EQ(items[2].items.size(), 1);
    EXPECT_EQ(items[2].items[0].action.formKey(), QStringLiteral("c"));
    EXPECT_TRUE(items[3].items.isEmpty());      // defined, but its sub-menu failed
    // Forms are gathered from menus too, down into sub-menus. "ignorirano" is missing because subM
    // opens its sub-menu only, and d went with the item that had a bad id.
    EXPECT_EQ(m.formNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // One each for the bad id, the sub-menu without a name and the pad without a name. The menu
    // with an unknown class and the one inside the toolbar are skipped without a word.
    EXPECT_EQ(m.messages.size(), 3) << m.messages.join(u'\n').toStdString();
}

TEST(DashboardLoaderTest, ShippedDashboardNamesEveryForm)
{
    const QString path = shippedDashboard();
    // The directories are tried in order: the first does not exist, so the file is found in the
    // second and returned as an absolute path. When no directory has it the result is empty.
    EXPECT_EQ(DashboardLoader::locate({QStringLiteral("/nonexistent"), QFileInfo(path).absolutePath()}),
              QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(DashboardLoader::locate({QStringLiteral("/nonexistent")}), QString());

    DashboardModel m;
    QString fatal;
    ASSERT_TRUE(DashboardLoader::readFile(path, m, &fatal)) << fatal.toStdString();
    EXPECT_TRUE(m.messages.isEmpty()) << m.messages.join(u'\n').toStdString();
    // The rest of the test reads navigators[0], so it must not go on without one.
    ASSERT_EQ(m.navigators.size(), 1);
    EXPECT_EQ(m.toolbars.size(), 1);
    EXPECT_EQ(m.members.first().kind, DashboardModel::Member::Kind::Navigator);

    // Grouped for reading only; both lists are sorted before they are compared. A form added to or
    // removed from the shipped dashboard has to be added or removed here as well.
    const QStringList expected = {
        // shipments
        "zbpos_z", "izbpos_z", "pojpos_z", "ipojpos_z", "posiljke", "awbpos_z", "iawbpos_z", "awbposiljke",
        // invoices and documents
        "spedfakt", "sdevfakt", "awbfakt", "awbdevfakt", "wwbdevfakt", "spedodo", "obracun", "speddost", "nalprev",
        // interchange and registers
        "sender", "sendtopelu", "receiver", "sch_knj", "zbirknjprisp", "knjizdfakt",
        // services, taxes, rates, schemes, contracts
        "usluge", "porezi", "por_tarifa", "osl_dav", "teclist", "sch_obr", "spedugoizl",
        // code lists
        "imenik", "dostadr", "valute", "carine", "paritet", "vrst_pro", "vozac", "drzave", "jedmje", "osnovice",
        "banke", "mjesta", "distance", "language", "costcenter",
        // administration and printing
        "operateri", "profiles", "poslovnice", "obrasci", "obl_obr", "prn_path", "printeri",
    };
    // The navigator and the menu name the same forms, yet each is expected once, so formNames()
    // must leave out repeats.
    QStringList got = m.formNames();
    QStringList want = expected;
    got.sort();
    want.sort();
    EXPECT_EQ(got, want);

    // Every button opens a form and has its caption and tooltip; the menus offer the same forms.
    QStringList fromMenus;
    for (const DashboardModel::Folder& f : m.navigators[0].folders) {
        EXPECT_FALSE(f.caption.isEmpty());
        EXPECT_FALSE(f.buttons.isEmpty()) << f.name.toStdString();
        for (const DashboardModel::Button& b : f.buttons) {
            EXPECT_FALSE(b.action.isNone()) << b.command.toStdString();
            EXPECT_FALSE(b.caption.isEmpty());
            EXPECT_FALSE(b.tooltip.isEmpty());
        }
    }
    ASSERT_EQ(m.menus.size(), 1);
    // Visits only the items directly under the pads. One that opened a sub-menu would add an empty
    // key and break the comparison, so the shipped menu has to stay flat.
    for (const DashboardModel::Pad& p : m.menus[0].pads)
        for (const DashboardModel::MenuItem& it : p.items)
            fromMenus << it.action.formKey();
    fromMenus.sort();
    EXPECT_EQ(fromMenus, want);

    const DashboardModel::Folder* shipments = m.navigators[0].folder(QStringLiteral("fldPosiljke"));
    // folder() returns a pointer, and the next line follows it, so a missing folder must end the
    // test here.
    ASSERT_NE(shipments, nullptr);
    EXPECT_EQ(shipments->buttons[0].caption, QStringLiteral("Primljene zbirne pošiljke"));
}
