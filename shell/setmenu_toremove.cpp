/*
 * Menu rows pass through three stages, which run() chains: read() copies them out of the table,
 * build() links them into a Tree of plain values, and show() turns that tree into Qt menus. Pads
 * and submenu bars refer to their popups by name, compared without regard to case. No stage but
 * the first touches the table, and the tree can be discarded once the menus exist.
 */
#include "shell/setmenu_toremove.h"

#include "framework/expr/Expression.h"
#include "framework/expr/SessionExprContext.h"
#include "framework/forms/FrameworkContext.h"
#include "platform/db/DataSession.h"
#include "shell/DashboardAction.h"
#include "shell/MainWindow.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <memory>

using platform::Cursor;
using platform::DataSession;

namespace shell {

namespace {

// A floor on the passes, not a limit: rows that are all placed in the first pass still give passes
// = 11. Once a pass places nothing, later ones only raise the count.
constexpr int LeastPasses = 11;
// Popups opening popups: deeper than this is a loop of names.
constexpr int DeepestPopup = 16;

QString textof(const Cursor& c, QStringView field)
{
    return c.value(field).text().trimmed();
}

// The result points into the list, so it must not be used after a popup is appended.
setmenu_toremove::Popup* findpopup(QList<setmenu_toremove::Popup>& popups, const QString& name)
{
    for (setmenu_toremove::Popup& p : popups)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Defines a popup anew, without bars.
void definepopup(QList<setmenu_toremove::Popup>& popups, const QString& name)
{
    // A popup defined again keeps its position but loses the bars placed in it so far.
    if (setmenu_toremove::Popup* p = findpopup(popups, name))
        p->bars.clear();
    else
        popups.append({name, {}});
}

// Adds the popup's bars to the menu and calls itself for submenus. The depth check ends a cycle: a
// popup that opens itself is filled at depths 0 to 16, and the menu made for depth 17 stays empty.
// An unknown popup name also leaves its menu empty.
void fill(QMenu* menu, const setmenu_toremove::Tree& tree, const QString& popup, MainWindow& window, int depth)
{
    const setmenu_toremove::Popup* p = tree.popup(popup);
    if (!p || depth > DeepestPopup)
        return;
    for (const setmenu_toremove::Bar& b : p->bars) {
        if (!b.popup.isEmpty()) {
            QMenu* sub = menu->addMenu(b.prompt);
            sub->setObjectName(b.popup);
            fill(sub, tree, b.popup, window, depth + 1);
            continue;
        }
        QAction* a = menu->addAction(b.prompt);
        if (!b.keyLabel.isEmpty()) {
            a->setShortcut(QKeySequence::fromString(b.keyLabel));
            // Qt shows the text after the tab in the shortcut column, while the key that triggers
            // the action is still the one from keyLabel.
            a->setText(b.prompt + u'\t' + (b.keyText.isEmpty() ? b.keyLabel : b.keyText));
        }
        if (!b.message.isEmpty())
            a->setStatusTip(b.message);
        if (!b.skipFor.isEmpty()) {
            // The shared pointer keeps the parsed condition alive as long as the connection. A
            // true condition disables the action; with no default session it stays enabled. The
            // test runs on the framework's default session, not on the one the rows were read
            // from.
            auto condition = std::make_shared<framework::Expression>(framework::Expression::parse(b.skipFor));
            QObject::connect(menu, &QMenu::aboutToShow, a, [a, condition] {
                const DataSession* s = framework::FrameworkContext::instance().defaultSession();
                a->setEnabled(!(s && condition->test(framework::SessionExprContext(*s))));
            });
        }
        const DashboardAction action = DashboardAction::parse(b.command);
        if (!action.isNone()) {
            // Copied because the tree may be gone when the action is triggered: run() passes
            // show() a temporary one.
            const QString command = b.command;
            QObject::connect(a, &QAction::triggered, &window, [&window, command] { window.runCommand(command); });
        }
    }
}

} // namespace

const setmenu_toremove::MenuBar* setmenu_toremove::Tree::bar(const QString& name) const
{
    for (const MenuBar& m : bars)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const setmenu_toremove::Popup* setmenu_toremove::Tree::popup(const QString& name) const
{
    for (const Popup& p : popups)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QList<setmenu_toremove::Row> setmenu_toremove::read(DataSession& session, const QStringList& appIds)
{
    QList<Row> rows;
    QSet<QString> ids;
    for (const QString& id : appIds)
        ids.insert(id.trimmed());
    // A separate session, so opening the table and moving through it takes place outside the
    // caller's own session.
    DataSession own(session.database(), session.settings());
    if (!own.use(QStringLiteral("menuitems"), QStringLiteral("menuitems")))
        return rows;
    Cursor& c = *own.cursor(u"menuitems");
    for (bool ok = c.goTop(); ok && !c.eof(); ok = c.skip()) {
        if (!ids.contains(textof(c, u"app_id")))
            continue;
        Row r;
        r.appId = textof(c, u"app_id");
        r.parentId = textof(c, u"parent_id");
        r.prompt = textof(c, u"obj_prompt");
        r.code = textof(c, u"obj_code");
        r.type = textof(c, u"obj_type");
        r.done = c.value(u"done").isLogical() && c.value(u"done").logical();
        r.objId = textof(c, u"obj_id");
        r.keyLabel = textof(c, u"key_label");
        r.keyText = textof(c, u"key_text");
        r.skipFor = textof(c, u"skip_for");
        r.message = textof(c, u"mess_text");
        rows << r;
    }
    return rows;
}

setmenu_toremove::Tree setmenu_toremove::build(const QList<Row>& rows, const QString& menuName)
{
    Tree tree;
    if (rows.isEmpty())
        return tree;
    // The rows are const, so progress is tracked here by index; rows already marked done start as
    // placed and are skipped in all passes.
    QList<bool> placed;
    for (const Row& r : rows)
        placed << r.done;
    QString current;        // the current menu name
    bool taken = false;
    int placedInPass = 0;
    // "MN" and "PA" rows are settled in the first pass; only "PO" and "BA" rows can wait. Say a
    // menu bar is defined, followed by a bar in "Export", the "PO" row opening "Export" from
    // "File", and the pad "File". Pass 1 places the pad, pass 2 the "PO" row, and pass 3 the bar,
    // since each was read before its parent existed.
    do {
        placedInPass = 0;
        for (int i = 0; i < rows.size(); ++i) {
            if (placed[i])
                continue;
            const Row& r = rows[i];
            const QString type = r.type.trimmed().toUpper();
            if (type == u"PO" || type == u"BA") {
                Popup* parent = findpopup(tree.popups, r.parentId);
                if (!parent)
                    continue;   // waits for its popup
                Bar b;
                b.prompt = r.prompt;
                if (type == u"PO") {
                    b.popup = r.objId;
                    // The bar goes in before the new popup is defined, because that append may
                    // move the list's elements and leave parent dangling.
                    parent->bars << b;
                    definepopup(tree.popups, r.objId);
                } else {
                    b.keyLabel = r.keyLabel;
                    b.keyText = r.keyLabel.isEmpty() ? QString() : r.keyText;
                    b.skipFor = r.skipFor;
                    b.message = r.message;
                    b.command = r.code;
                    parent->bars << b;
                }
            } else if (type == u"MN") {
                current = r.objId;
                taken = true;
                // A prefix match: a requested "MAIN" also defines "main_2". A name that does not
                // match still becomes current, so the pads after it are consumed without effect. A
                // repeated name keeps its bar and pads.
                if (current.startsWith(menuName.trimmed(), Qt::CaseInsensitive) && !tree.bar(current))
                    tree.bars.append({current, {}});
            } else if (type == u"PA") {
                // a pad of a menu bar that was defined; before any menu name, nothing
                if (taken && tree.bar(current)) {
                    for (MenuBar& m : tree.bars)
                        if (m.name.compare(current, Qt::CaseInsensitive) == 0)
                            m.pads.append({r.objId, r.prompt});
                    definepopup(tree.popups, r.objId);
                }
            }
            placed[i] = true;
            ++placedInPass;
        }
        ++tree.passes;
    } while (tree.passes < LeastPasses || placedInPass > 0);
    // The last menu name decides. If it was not defined as a bar, nothing is shown, even when
    // earlier bars were.
    if (taken && tree.bar(current))
        tree.shown = tree.bar(current)->name;
    return tree;
}

QMenuBar* setmenu_toremove::show(MainWindow& window, const Tree& tree)
{
    const MenuBar* m = tree.bar(tree.shown);
    if (!m)
        return nullptr;
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(m->name);
    for (const Pad& pad : m->pads) {
        QMenu* menu = bar->addMenu(pad.prompt);
        menu->setObjectName(pad.name);
        fill(menu, tree, pad.name, window, 0);
    }
    window.setTableMenuBar(bar);
    return bar;
}

QMenuBar* setmenu_toremove::run(MainWindow& window, DataSession& session, const QString& menuName,
                                const QStringList& appIds)
{
    const QList<Row> rows = read(session, appIds);
    if (rows.isEmpty())
        return nullptr;
    return show(window, build(rows, menuName));
}

} // namespace shell
