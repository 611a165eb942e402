#pragma once
// A menu bar built from the rows of table `menuitems`, shown as the main window's
// menu bar (the menus in use come from "dashboard.xml"; nothing calls this). The
// rows of the given application ids are placed in passes, in table order, until at
// least eleven passes were made and the last placed nothing:
//   "MN" makes its obj_id the current menu name and defines a menu bar of that name
//        when it begins with the requested one;
//   "PA" adds a pad obj_id with its prompt to the current menu bar, opening a popup of
//        the same name;
//   "PO" adds to the popup parent_id a bar that opens a new popup obj_id;
//   "BA" adds to the popup parent_id a bar with its prompt, shortcut (key_label, shown
//        as key_text when given), disabling condition skip_for, status-bar message
//        and the dashboard action of obj_code;
//   any other kind is placed and defines nothing.
// A "PO" or "BA" row waits until its popup is known; rows still waiting at the end,
// and rows read with `done` true, are left out. skip_for is a condition of the
// expression language, parsed once and evaluated each time its popup is shown.

#include <QList>
#include <QString>
#include <QStringList>

class QMenuBar;

namespace platform {
class DataSession;
}

namespace shell {

class MainWindow;

class setmenu_toremove {
public:
    struct Row {
        QString appId;
        QString parentId;
        QString prompt;
        QString code;
        QString type;
        bool done = false;
        QString objId;
        QString keyLabel;
        QString keyText;
        QString skipFor;
        QString message;
    };
    struct Bar {
        QString prompt;
        QString popup;       // the popup a "PO" bar opens; empty for a "BA" bar
        QString keyLabel;
        QString keyText;
        QString skipFor;
        QString message;
        QString command;
    };
    struct Popup {
        QString name;
        QList<Bar> bars;
    };
    struct Pad {
        QString name;        // also the name of the popup it opens
        QString prompt;
    };
    struct MenuBar {
        QString name;
        QList<Pad> pads;
    };
    struct Tree {
        QList<MenuBar> bars;     // the menu bars defined
        QList<Popup> popups;     // by name, in the order defined
        QString shown;           // the menu bar shown; empty when none
        int passes = 0;
        const MenuBar* bar(const QString& name) const;
        const Popup* popup(const QString& name) const;
    };

    // The rows of `menuitems` whose app_id (trimmed) is one of the ids, in table order.
    static QList<Row> read(platform::DataSession& session, const QStringList& appIds);
    static Tree build(const QList<Row>& rows, const QString& menuName);
    // The tree's shown menu bar as the window's menu bar (replacing one shown before);
    // nullptr when the tree shows none.
    static QMenuBar* show(MainWindow& window, const Tree& tree);
    // The whole procedure over a session of the database.
    static QMenuBar* run(MainWindow& window, platform::DataSession& session, const QString& menuName,
                         const QStringList& appIds);
};

} // namespace shell
