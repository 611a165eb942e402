/*
 * Reads an XML document into a dashboard model of navigators, menus and toolbars. The text is
 * parsed to a DOM, and the root goes to Build, which picks a handler for an element from its class
 * attribute or a default name and lets that handler pass on its children, depth first. A container
 * enters the model before its children are read, because they look it up there. An error in the
 * root dashboard element ends the reading with false; an error further down normally becomes a
 * message in the model, and reading goes on with the next element.
 */
#include "shell/DashboardLoader.h"

#include "framework/procs/TextUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <functional>

namespace shell {

namespace {

const QString kXmlrsc = QStringLiteral("xmlrsc");
const QString kGenclassXmlrsc = QStringLiteral("genclass_xmlrsc");

// None means that no class matched. Toolbar is a known class that builds nothing.
enum class Handler { None, Dashboard, Navigator, Folder, FolderItem, NavToolbar, Menu, Pad, Item, Toolbar };

// The handler classes by library; a library also sees the classes of the
// library it builds on.
struct Library {
    // Keys are in lower case, because resolve() lowers the name before it looks here.
    QHash<QString, Handler> classes;
    // The library searched next when a class is not found; empty ends the search.
    QString base;
};

const QHash<QString, Library>& libraries()
{
    static const QHash<QString, Library> libs = {
        {kXmlrsc,
         {{{QStringLiteral("menu_handler"), Handler::Menu},
           {QStringLiteral("pad_handler"), Handler::Pad},
           {QStringLiteral("item_handler"), Handler::Item},
           {QStringLiteral("toolbar_handler"), Handler::Toolbar}},
          QString()}},
        {kGenclassXmlrsc,
         {{{QStringLiteral("dashboard_handler"), Handler::Dashboard},
           {QStringLiteral("navigator_handler"), Handler::Navigator},
           {QStringLiteral("navigator_folder_handler"), Handler::Folder},
           {QStringLiteral("navigator_folderitem_handler"), Handler::FolderItem},
           {QStringLiteral("xtbrstdmanagednav_handler"), Handler::NavToolbar}},
          kXmlrsc}},
    };
    return libs;
}

struct Resolved {
    Handler handler = Handler::None;
    // The library where the class was found, which can be the base of the one asked for.
    QString library;
    QString className;
};

// Finds the handler for an element. For example, class "genclass.Menu" gives library
// genclass_xmlrsc and class menu_handler; that library lacks it, so the search moves to its base
// and the result names xmlrsc.
Resolved resolve(bool hasClass, const QString& classValue, const QString& askerLibrary, const QString& handlerName)
{
    QString lib;
    QString cls;
    // An empty class attribute is not the same as an absent one: it gives the class name
    // "_handler", which no library has, so the element is skipped.
    if (hasClass) {
        // The last dot divides library from class, so "a.b.c" asks for c_handler in a.b_xmlrsc.
        const qsizetype dot = classValue.lastIndexOf(u'.');
        if (dot >= 0) {
            lib = classValue.left(dot) + QStringLiteral("_xmlrsc");
            cls = classValue.mid(dot + 1) + QStringLiteral("_handler");
        } else {
            lib = askerLibrary;
            cls = classValue + QStringLiteral("_handler");
        }
    } else {
        // Without a class attribute the asker's library is ignored and the search starts at the
        // base library. A Menu tag is found there, but a Navigator tag without a class is not, and
        // is skipped.
        lib = kXmlrsc;
        cls = handlerName + QStringLiteral("_handler");
    }
    lib = lib.toLower();
    cls = cls.toLower();
    const auto& libs = libraries();
    for (QString l = lib; !l.isEmpty();) {
        auto it = libs.constFind(l);
        // An unknown library ends the search with no handler, even if the class name exists
        // elsewhere.
        if (it == libs.constEnd())
            break;
        auto c = it->classes.constFind(cls);
        if (c != it->classes.constEnd())
            return {*c, l, cls};
        l = it->base;
    }
    return {};
}

// An error while an element is built.
struct BuildError {
    QString message;
};

// What a handler builds under.
struct Parent {
    enum class Kind { App, Dashboard, Navigator, MenuBar, Popup };
    Kind kind = Kind::App;
    // An index and not a pointer, so it stays right when the model's list grows and moves its
    // elements.
    int index = -1;                                       // navigator or menu bar
    // Points into the model, so it holds only while the list that contains its owner does not
    // change; the handlers read an owner's items before they add its next sibling.
    QList<DashboardModel::MenuItem>* items = nullptr;     // popup
    QString name;                                         // menu bar or popup
};

using Params = QHash<QString, QString>;

} // namespace

// Fills the caller's model in place. The handlers call each other through hand(), so the class
// attribute is weighed anew at every level.
class DashboardLoader::Build {
public:
    explicit Build(DashboardModel& model) : model_(model) {}

    // Hands the element to the handler that handler_factory picks; nothing when
    // there is none.
    void hand(const QDomElement& e, const Parent& parent, const QString& askerLibrary, const QString& handlerName,
              const Params& extraDefaults = {})
    {
        const Resolved r = resolve(e.hasAttribute(QStringLiteral("class")), e.attribute(QStringLiteral("class")),
                                   askerLibrary, handlerName);
        if (r.handler == Handler::None)
            return;
        run(r.handler, e, parent, extraDefaults);
    }

private:
    // Runs the handler and decides how far an error travels. The dashboard handler stays outside
    // the try block, so its error leaves to whoever called, which for the root is readDocument().
    void run(Handler h, const QDomElement& e, const Parent& parent, const Params& extra)
    {
        switch (h) {
        case Handler::Dashboard:
            dashboard(e, parent);   // its errors are not caught here
            return;
        case Handler::Toolbar:
            // The element is accepted without a message, and its children are not visited.
            return;
        default:
            break;
        }
        try {
            switch (h) {
            case Handler::Navigator: navigator(e, parent); break;
            case Handler::Folder: folder(e, parent, extra); break;
            case Handler::FolderItem: folderItem(e, parent, extra); break;
            case Handler::NavToolbar: navToolbar(e, parent); break;
            case Handler::Menu: menu(e, parent); break;
            case Handler::Pad: pad(e, parent); break;
            case Handler::Item: item(e, parent); break;
            default: break;
            }
        } catch (const BuildError& err) {
            // Only the failing element is given up. What it had already put in the model stays,
            // and its siblings are still read.
            model_.messages.append(err.message);
        }
    }

    // Collects cleaned attribute values. Each listed name gets an entry, an empty one if the
    // attribute is absent, so callers need no test for presence.
    static Params params(const QDomElement& e, const QStringList& names, const Params& extra = {})
    {
        Params p;
        for (const QString& n : names)
            p.insert(n, e.hasAttribute(n) ? DashboardLoader::cleanValue(e.attribute(n)) : QString());
        for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
            p.insert(it.key(), e.hasAttribute(it.key()) ? DashboardLoader::cleanValue(e.attribute(it.key())) : it.value());
        return p;
    }

    // Child elements in document order whose tag begins with the expected one.
    template <typename F>
    static void eachChild(const QDomElement& e, const QString& tag, F f)
    {
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            const QDomElement c = n.toElement();
            // A prefix test that heeds letter case, so "Item2" passes for "Item"; where the tag is
            // also the handler name, it then needs a class attribute to find a handler.
            if (c.tagName().startsWith(tag))
                f(c);
        }
    }

    // Tells a submenu from a plain item. Comments and blank text do not count, so an element
    // holding only line breaks is still plain.
    static bool hasContent(const QDomElement& e)
    {
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement())
                return true;
            if ((n.isText() || n.isCDATASection()) && !n.nodeValue().trimmed().isEmpty())
                return true;
        }
        return false;
    }

    // Does not return, so the code after a failed check can rely on what was checked.
    [[noreturn]] static void fail(const QDomElement& e, const QString& what)
    {
        // Tag and text go into one arg() call, so a percent mark and digit in the tag are not
        // taken for a place to fill.
        throw BuildError{QStringLiteral("Redak %1, <%2>: %3").arg(e.lineNumber()).arg(e.tagName(), what)};
    }

    static void needName(const QDomElement& e, const QString& name, const QString& what)
    {
        if (!DashboardLoader::isObjectName(name))
            fail(e, QStringLiteral("%1 \"%2\" nije ispravno ime (slova, znamenke i _, ne počinje znamenkom).")
                        .arg(what, name));
    }

    // A class attribute can call a handler at a place where it does not fit, such as a pad right
    // under the dashboard. This check must come before parent.index or parent.items is used, as
    // they are set only for the fitting kinds.
    static void needParent(const QDomElement& e, const Parent& parent, Parent::Kind kind)
    {
        if (parent.kind != kind)
            fail(e, QStringLiteral("element ovdje ne pripada."));
    }

    void dashboard(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::App);
        // Also fails when the caller passes a model that an earlier reading has filled, so a new
        // reading needs a fresh model.
        if (model_.hasDashboard)
            fail(e, QStringLiteral("objekt Dashboard već postoji."));
        model_.hasDashboard = true;
        Parent d;
        d.kind = Parent::Kind::Dashboard;
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            const QDomElement c = n.toElement();
            const QString tag = c.tagName();
            // Other tags are passed over without a message. The library given here lets a child
            // name its class without a dot, as in class="navigator".
            if (tag.startsWith(u"Menu") || tag.startsWith(u"Toolbar") || tag.startsWith(u"Object")
                || tag.startsWith(u"Navigator"))
                hand(c, d, kGenclassXmlrsc, tag);
        }
    }

    // Navigators and toolbars share one set of names, so a toolbar cannot take the name of a
    // navigator. Menus are checked apart from them.
    void addMember(const QDomElement& e, const QString& name, DashboardModel::Member::Kind kind)
    {
        needName(e, name, QStringLiteral("naziv"));
        if (model_.hasMember(name))
            fail(e, QStringLiteral("član \"%1\" već postoji.").arg(name));
        model_.members.append({kind, name});
    }

    void navigator(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::Dashboard);
        const Params p = params(e, {QStringLiteral("name")});
        const QString name = p.value(QStringLiteral("name"));
        // Checks the name before anything is added, so a refused navigator leaves no trace and its
        // folders are not read.
        addMember(e, name, DashboardModel::Member::Kind::Navigator);
        model_.navigators.append({name, {}});
        Parent nav;
        nav.kind = Parent::Kind::Navigator;
        nav.index = static_cast<int>(model_.navigators.size() - 1);
        eachChild(e, QStringLiteral("Folder"), [&](const QDomElement& c) {
            // In practice a folder needs a class such as "navigator_folder": the name given here
            // is sought only in the base library, which has no such handler.
            hand(c, nav, kGenclassXmlrsc, QStringLiteral("Navigator_Folder"));
        });
    }

    void folder(const QDomElement& e, const Parent& parent, const Params& extra)
    {
        needParent(e, parent, Parent::Kind::Navigator);
        const Params p = params(e, {QStringLiteral("name"), QStringLiteral("prompt")}, extra);
        const QString name = p.value(QStringLiteral("name"));
        needName(e, name, QStringLiteral("naziv mape"));
        DashboardModel::Navigator& nav = model_.navigators[parent.index];
        if (nav.folder(name))
            fail(e, QStringLiteral("mapa \"%1\" već postoji.").arg(name));
        // Must come before the items are read, since they search this list for their folder.
        nav.folders.append({name, p.value(QStringLiteral("prompt")), {}});
        const Params defaults = {{QStringLiteral("foldername"), name}};
        eachChild(e, QStringLiteral("FolderItem"), [&](const QDomElement& c) {
            // Passes the navigator on as the parent, not the folder; the item finds its folder
            // through the default foldername.
            hand(c, parent, kGenclassXmlrsc, QStringLiteral("Navigator_FolderItem"), defaults);
        });
    }

    void folderItem(const QDomElement& e, const Parent& parent, const Params& extra)
    {
        needParent(e, parent, Parent::Kind::Navigator);
        const Params p = params(e,
                                {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("prompt"),
                                 QStringLiteral("command"), QStringLiteral("image"), QStringLiteral("message")},
                                extra);
        const QString folderName = p.value(QStringLiteral("foldername"));
        DashboardModel::Navigator& nav = model_.navigators[parent.index];
        DashboardModel::Folder* target = nullptr;
        // An item may name another folder of the same navigator, but only one already read, so
        // that folder must stand earlier in the document.
        for (DashboardModel::Folder& f : nav.folders) {
            if (f.name.compare(folderName, Qt::CaseInsensitive) == 0)
                target = &f;
        }
        if (!target)
            fail(e, QStringLiteral("mapa \"%1\" ne postoji.").arg(folderName));
        DashboardModel::Button b;
        b.caption = p.value(QStringLiteral("prompt"));
        b.image = p.value(QStringLiteral("image"));
        b.tooltip = p.value(QStringLiteral("message"));
        b.command = p.value(QStringLiteral("command"));
        // A command that is not understood keeps its text on the button but gets no action, and no
        // message is written.
        b.action = DashboardAction::parse(b.command);
        target->buttons.append(b);
    }

    void navToolbar(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::Dashboard);
        const QString name = params(e, {QStringLiteral("name")}).value(QStringLiteral("name"));
        addMember(e, name, DashboardModel::Member::Kind::Toolbar);
        // Only the name is kept; child elements are not read.
        model_.toolbars.append(name);
    }

    void menu(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::Dashboard);
        const QString name = params(e, {QStringLiteral("name")}).value(QStringLiteral("name"));
        needName(e, name, QStringLiteral("naziv izbornika"));
        // A second menu of the same name is dropped together with its pads, as they are read only
        // after this check.
        if (model_.menu(name))
            fail(e, QStringLiteral("izbornik \"%1\" već postoji.").arg(name));
        model_.menus.append({name, {}});
        Parent bar;
        bar.kind = Parent::Kind::MenuBar;
        bar.index = static_cast<int>(model_.menus.size() - 1);
        bar.name = name;
        eachChild(e, QStringLiteral("Pad"), [&](const QDomElement& c) { hand(c, bar, kXmlrsc, c.tagName()); });
    }

    void pad(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::MenuBar);
        const Params p = params(e, {QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("prompt")});
        const QString name = p.value(QStringLiteral("name"));
        needName(e, name, QStringLiteral("naziv"));
        DashboardModel::Menu& bar = model_.menus[parent.index];
        // Names are compared without regard to letter case and within this menu only, so two menus
        // may each have a pad of the same name.
        for (const DashboardModel::Pad& other : bar.pads) {
            if (other.name.compare(name, Qt::CaseInsensitive) == 0)
                fail(e, QStringLiteral("naslov \"%1\" već postoji u izborniku \"%2\".").arg(name, bar.name));
        }
        bar.pads.append({name, p.value(QStringLiteral("prompt")), {}});
        Parent popup;
        popup.kind = Parent::Kind::Popup;
        // Stays valid during the loop below, because no pad is added to this menu until the items
        // of this one are done.
        popup.items = &bar.pads.last().items;
        popup.name = name;
        eachChild(e, QStringLiteral("Item"), [&](const QDomElement& c) { hand(c, popup, kXmlrsc, c.tagName()); });
    }

    void item(const QDomElement& e, const Parent& parent)
    {
        needParent(e, parent, Parent::Kind::Popup);
        const Params p = params(e,
                                {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("prompt"),
                                 QStringLiteral("command"), QStringLiteral("image"), QStringLiteral("keyName"),
                                 QStringLiteral("keyLabel"), QStringLiteral("message")});
        bool ok = false;
        const int id = p.value(QStringLiteral("id")).toInt(&ok);
        // "12" passes; "0", "-3", "1a" and an absent id are refused, and the item is not added.
        if (!ok || id <= 0)
            fail(e, QStringLiteral("broj stavke \"%1\" nije cijeli broj veći od nule.").arg(p.value(QStringLiteral("id"))));

        DashboardModel::MenuItem it;
        it.id = id;
        it.caption = p.value(QStringLiteral("prompt"));
        it.image = p.value(QStringLiteral("image"));
        // A key label without a key name is dropped.
        if (!p.value(QStringLiteral("keyName")).isEmpty()) {
            it.keyName = p.value(QStringLiteral("keyName"));
            it.keyLabel = p.value(QStringLiteral("keyLabel"));
        }
        it.message = p.value(QStringLiteral("message"));
        const bool content = hasContent(e);
        // An item with content opens a submenu, so a command written on it is ignored.
        if (!content) {
            it.command = p.value(QStringLiteral("command"));
            it.action = DashboardAction::parse(it.command);
        }
        // An item defined again under its number takes the place of the earlier one.
        QList<DashboardModel::MenuItem>& items = *parent.items;
        qsizetype at = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].id == id)
                at = i;
        }
        if (at < 0) {
            items.append(it);
            at = items.size() - 1;
        } else {
            // The new item keeps the earlier place: ids 1, 2, 1 leave two items with 1 still
            // first. The whole item is replaced, so sub-items of the earlier one go too.
            items[at] = it;
        }
        if (!content)
            return;

        const QString sub = p.value(QStringLiteral("name"));
        // The item is already in the list here, so a bad submenu name writes a message and leaves
        // it there with neither command nor sub-items.
        needName(e, sub, QStringLiteral("naziv podizbornika"));
        items[at].subMenu = sub;
        Parent popup;
        popup.kind = Parent::Kind::Popup;
        // Deeper items are added to this item's own list, so the list around it does not move
        // while the pointer is in use.
        popup.items = &items[at].items;
        popup.name = sub;
        eachChild(e, QStringLiteral("Item"), [&](const QDomElement& c) { hand(c, popup, kXmlrsc, c.tagName()); });
    }

    DashboardModel& model_;
};

namespace {

bool readDocument(const QDomDocument& doc, DashboardModel& model, QString* fatal)
{
    const QDomElement root = doc.documentElement();
    // Another root tag is no error: the result is true and the model is untouched.
    if (root.tagName() != u"Dashboard")
        return true;
    DashboardLoader::Build build(model);
    try {
        Parent app;
        // The root starts from the base library, which has no dashboard handler, so it needs a
        // full class such as "genclass.dashboard". Without a class nothing is built and the result
        // is still true; hasDashboard tells the difference.
        build.hand(root, app, kXmlrsc, root.tagName());
    } catch (const BuildError& err) {
        if (fatal)
            *fatal = err.message;
        return false;
    }
    return true;
}

// Names the standard file name whatever the source was. The parser's text is filled in last, so
// percent marks in it stay as they are.
QString parseError(const QString& msg, int line, int col)
{
    return QStringLiteral("Datoteka %1 nije ispravan XML dokument (redak %2, stupac %3): %4")
        .arg(DashboardLoader::fileName())
        .arg(line)
        .arg(col)
        .arg(msg);
}

} // namespace

// The order of the folders is their priority: the first that holds the file wins. A directory of
// that name is passed over, and an empty string means none was found.
QString DashboardLoader::locate(const QStringList& folders)
{
    for (const QString& f : folders) {
        const QFileInfo fi(QDir(f), fileName());
        if (fi.isFile())
            return fi.absoluteFilePath();
    }
    return QString();
}

bool DashboardLoader::read(const QString& text, DashboardModel& model, QString* fatal)
{
    QDomDocument doc;
    QString msg;
    int line = 0;
    int col = 0;
    // A document that is not well formed leaves the model unchanged, as building starts only after
    // the whole text is parsed.
    if (!doc.setContent(text, &msg, &line, &col)) {
        if (fatal)
            *fatal = parseError(msg, line, col);
        return false;
    }
    return readDocument(doc, model, fatal);
}

bool DashboardLoader::read(const QByteArray& document, DashboardModel& model, QString* fatal)
{
    QDomDocument doc;
    QString msg;
    int line = 0;
    int col = 0;
    // From bytes, the parser itself works out the encoding, for example from the XML declaration.
    if (!doc.setContent(document, &msg, &line, &col)) {
        if (fatal)
            *fatal = parseError(msg, line, col);
        return false;
    }
    return readDocument(doc, model, fatal);
}

bool DashboardLoader::readFile(const QString& path, DashboardModel& model, QString* fatal)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (fatal)
            *fatal = QStringLiteral("Datoteku \"%1\" nije moguće pročitati: %2").arg(path, f.errorString());
        return false;
    }
    // The raw bytes are passed on, so the encoding declared in the file is respected.
    return read(f.readAll(), model, fatal);
}

// Shows the choice of handler without building: with no class and the name "Menu" it gives
// "xmlrsc.menu_handler", and an empty string when nothing matches.
QString DashboardLoader::handlerFor(bool hasClass, const QString& classValue, const QString& askerLibrary,
                                    const QString& handlerName)
{
    const Resolved r = resolve(hasClass, classValue, askerLibrary, handlerName);
    if (r.handler == Handler::None)
        return QString();
    return r.library + u'.' + r.className;
}

QString DashboardLoader::cleanValue(const QString& raw)
{
    QString v = raw;
    // Quotes go first, wherever they stand, so that blanks just inside them are trimmed as well.
    v.remove(u'"');
    return framework::TextUtil::trimBlanks(v);
}

// Takes ASCII letters, digits and the underscore, from 1 to 128 characters: "a1" passes, "1a" and
// a name with an accented letter do not.
bool DashboardLoader::isObjectName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

} // namespace shell
