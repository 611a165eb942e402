#pragma once
// What the dashboard loader builds from "dashboard.xml": the navigator windows
// with their folders and buttons, the navigation toolbars and the menus, in the
// order of the file. The menus are only defined; nothing shows them.

#include "shell/DashboardAction.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

class DashboardModel {
public:
    struct Button {
        QString caption;    // prompt
        QString image;      // icon file name
        QString tooltip;    // message
        QString command;
        DashboardAction action;
    };

    struct Folder {
        QString name;
        QString caption;    // prompt
        QList<Button> buttons;
    };

    struct Navigator {
        QString name;
        QList<Folder> folders;   // the first one is the open one
        const Folder* folder(const QString& name) const;
    };

    // A member of the dashboard object, in the order it was docked.
    struct Member {
        enum class Kind { Navigator, Toolbar };
        Kind kind = Kind::Navigator;
        QString name;
    };

    struct MenuItem {
        int id = 0;             // number in its menu
        QString caption;        // prompt
        QString image;
        QString keyName;        // shortcut, with keyLabel its text; both empty when none
        QString keyLabel;
        QString message;        // status-bar text
        QString command;        // "" for an item that opens a sub-menu
        DashboardAction action;
        QString subMenu;        // name of the sub-menu it opens, "" when none
        QList<MenuItem> items;  // the sub-menu's items
    };

    struct Pad {
        QString name;
        QString caption;        // prompt
        QList<MenuItem> items;  // its drop-down menu
    };

    struct Menu {
        QString name;
        QList<Pad> pads;
    };

    bool hasDashboard = false;   // the root was built
    QList<Member> members;
    QList<Navigator> navigators;
    QStringList toolbars;        // names of the navigation toolbars
    QList<Menu> menus;
    QStringList messages;        // one line per element that failed to build

    bool hasMember(const QString& name) const;
    const Navigator* navigator(const QString& name) const;
    const Menu* menu(const QString& name) const;

    // Every form that a button or menu item opens, lower case, in file order,
    // each once.
    QStringList formNames() const;
};

} // namespace shell
