/*
 * The main window: an MDI area for the forms, docked navigators, a toolbar and a status bar.
 * build() turns the model into widgets, and both navigator buttons and menu items send their
 * command text to runCommand(), which parses it and lets DashboardDispatcher call openForm().
 * Opened forms are remembered through QPointer, so those deleted elsewhere are skipped when
 * releaseForms() lets go of the rest. Closing is refused while a form has unsaved edits; otherwise
 * the sub-windows are closed, the geometry is saved and closed() is emitted.
 */
#include "shell/MainWindow.h"

#include "framework/session/AppSettings.h"
#include "framework/session/ControlProfile.h"
#include "framework/core/PropertyBag.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/controls/xtbrstdmanagednav.h"
#include "shell/DashboardDispatcher.h"
#include "shell/NavigatorWidget.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

namespace shell {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral(APP_NAME));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(Qt::white);
    setCentralWidget(mdi_);
    // Shares the MDI area with the framework through its context; the destructor withdraws it
    // again.
    framework::FrameworkContext::instance().setMdiArea(mdi_);
    resize(1024, 700);
}

MainWindow::~MainWindow()
{
    // Forms and menus go first, while the MDI area still exists: Qt deletes the child widgets only
    // after this body has run.
    releaseForms();
    releaseMenus();
    framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
    // Withdrawn only if it is still this window's area, so that one set later by another window
    // stays in place.
    if (ctx.mdiArea() == mdi_)
        ctx.setMdiArea(nullptr);
}

void MainWindow::build(const DashboardModel& model, const QString& imageFolder, QObject* dashboard)
{
    for (const DashboardModel::Member& m : model.members) {
        QWidget* built = nullptr;
        if (m.kind == DashboardModel::Member::Kind::Navigator) {
            const DashboardModel::Navigator* def = model.navigator(m.name);
            // A member without a definition is skipped whole: no widget and no property on the
            // dashboard object.
            if (!def)
                continue;
            auto* nav = new NavigatorWidget;
            nav->setObjectName(m.name);
            nav->setImageFolder(imageFolder);
            nav->build(*def);
            nav->dockInto(this);
            connect(nav, &NavigatorWidget::commandTriggered, this, &MainWindow::runCommand);
            built = nav;
        } else {
            // docks itself at the top of this window
            toolbar_ = new framework::xtbrstdmanagednav(this);
            toolbar_->show();
            built = toolbar_;
        }
        // Makes the widget reachable from the dashboard object under its member name. The property
        // holds a plain pointer and does not own the widget.
        if (dashboard)
            dashboard->setProperty(m.name.toUtf8().constData(), QVariant::fromValue<QObject*>(built));
    }
    // the menus are only defined: the window gets no menu bar
    for (const DashboardModel::Menu& menu : model.menus)
        for (const DashboardModel::Pad& pad : menu.pads)
            menus_.append(defineMenu(pad.name, pad.caption, pad.items));
}

// Builds one menu and, by recursion, its sub-menus. Each has this window as parent, because
// QMenu::addMenu() does not take ownership of a menu passed to it. Only the menus of the pads are
// listed in menus_.
QMenu* MainWindow::defineMenu(const QString& name, const QString& caption,
                              const QList<DashboardModel::MenuItem>& items)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(name);
    for (const DashboardModel::MenuItem& item : items) {
        QAction* a = nullptr;
        // Either a sub-menu name or sub-items make the item a sub-menu, even an empty one. Such an
        // item opens its menu, and its command is not connected.
        const bool hasSub = !item.subMenu.isEmpty() || !item.items.isEmpty();
        if (hasSub)
            a = menu->addMenu(defineMenu(item.subMenu, item.caption, item.items));
        else
            a = menu->addAction(item.caption);
        if (!item.image.isEmpty())
            a->setIcon(QIcon(item.image));
        if (!item.keyName.isEmpty()) {
            // keyName decides which key works. The label appended after a tab below only changes
            // what is displayed: Qt draws the text after the tab in the shortcut column.
            a->setShortcut(QKeySequence::fromString(item.keyName));
            // the key shown beside the item is the item's own label of it
            if (!item.keyLabel.isEmpty())
                a->setText(item.caption + u'\t' + item.keyLabel);
        }
        a->setStatusTip(item.message);
        if (!hasSub && !item.command.isEmpty()) {
            // Copied for the lambda, since item refers into the model's list and the action may be
            // triggered long after that list is gone.
            const QString command = item.command;
            connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    }
    return menu;
}

// Can be called repeatedly: switching on twice keeps the first clock, and switching off without a
// clock deletes null pointers, which does nothing.
void MainWindow::showClock(bool on)
{
    if (!on) {
        delete clock_;
        clock_ = nullptr;
        delete clockTimer_;
        clockTimer_ = nullptr;
        return;
    }
    if (clock_)
        return;
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("clock"));
    statusBar()->addPermanentWidget(clock_);
    clockTimer_ = new QTimer(this);
    const auto tick = [this] { clock_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    // Fills the label at once; the timer's first tick comes only a second later.
    tick();
    clockTimer_->start(1000);
}

QString MainWindow::clockText() const
{
    return clock_ ? clock_->text() : QString();
}

void MainWindow::showLines(const QStringList& lines)
{
    if (!lines_) {
        lines_ = new QLabel(this);
        lines_->setObjectName(QStringLiteral("lines"));
        // Index 0 puts the lines to the left of a clock already shown, and the stretch gives them
        // the spare width.
        statusBar()->insertPermanentWidget(0, lines_, 1);
    }
    lines_->setText(lines.join(u'\n'));
    lines_->setVisible(!lines.isEmpty());
}

// Splits the label's text where showLines() joined it, so a line that itself contains a line break
// comes back as two.
QStringList MainWindow::shownLines() const
{
    return lines_ && !lines_->text().isEmpty() ? lines_->text().split(u'\n') : QStringList();
}

QList<NavigatorWidget*> MainWindow::navigators() const
{
    return findChildren<NavigatorWidget*>();
}

QList<QMenu*> MainWindow::definedMenus() const
{
    QList<QMenu*> list;
    for (const QPointer<QMenu>& m : menus_)
        if (m)
            list.append(m.data());
    return list;
}

// Entries whose menu is already gone are null, and deleting null does nothing. Sub-menus are not
// listed here; they go with the window, their parent.
void MainWindow::releaseMenus()
{
    for (const QPointer<QMenu>& m : menus_)
        delete m.data();
    menus_.clear();
    delete tableMenu_.data();
}

QMenuBar* MainWindow::tableMenuBar() const
{
    return tableMenu_.data();
}

void MainWindow::setTableMenuBar(QMenuBar* bar)
{
    // Setting the same bar again must not delete it. A null bar removes the old one and installs
    // nothing.
    if (tableMenu_ && tableMenu_ != bar)
        delete tableMenu_.data();
    tableMenu_ = bar;
    if (bar)
        setMenuBar(bar);
}

void MainWindow::runCommand(const QString& command)
{
    const DashboardAction action = DashboardAction::parse(command);
    const DashboardDispatcher dispatcher([this](const QString& name) { return openForm(name); });
    // Only a missing form is reported here. openForm() reports a form that exists but fails to
    // open.
    if (dispatcher.perform(action) == DashboardDispatcher::Outcome::NoSuchForm)
        framework::FrameworkContext::instance().sink()->messageBox(
            DashboardDispatcher::noSuchFormMessage(action.formName()), framework::MessageSink::IconInformation,
            QStringLiteral(APP_NAME));
}

// False means only that the registry does not know the name. A form that fails to open still
// returns true after cannotOpen(), so the clerk does not also read that there is no such form.
bool MainWindow::openForm(const QString& name)
{
    framework::FormSetRegistry& registry = framework::FormSetRegistry::instance();
    if (!registry.contains(name))
        return false;
    if (registry.isWindow(name)) {
        framework::xfrm* w = registry.openWindow(name);
        if (!w) {
            cannotOpen(name);
            return true;
        }
        w->setvisible(true);
        // Drops the pointers of windows deleted meanwhile, so the list does not grow with dead
        // entries.
        windows_.removeAll(nullptr);
        windows_.append(w);
        return true;
    }
    framework::xfrmsetdatastd* fs = registry.open(name);
    if (!fs) {
        cannotOpen(name);
        return true;
    }
    // A form set with a form already on screen keeps its present mode; asking for it again must
    // not start it over.
    if (!fs->anyformvisible())
        fs->setstartmode();
    forms_.removeAll(nullptr);
    forms_.append(fs);
    return true;
}

void MainWindow::cannotOpen(const QString& name)
{
    // a form that is there but would not open is an error of the program
    framework::AppError e;
    e.message = QStringLiteral("Forma \"%1\" se nije mogla otvoriti.").arg(name);
    e.program = QStringLiteral("MainWindow::openForm");
    e.statement = QStringLiteral("do form ") + name;
    // The message box is the fallback for when raise() returns false.
    if (!framework::AppSettings::raise(e))
        framework::FrameworkContext::instance().sink()->error(e.message);
}

void MainWindow::releaseForms()
{
    for (const QPointer<framework::xfrmsetdatastd>& fs : forms_)
        if (fs && !fs->isreleased())
            fs->release();
    forms_.clear();
    for (const QPointer<framework::xfrm>& w : windows_) {
        // Standard forms have their own release(), which is skipped if it has already happened;
        // other windows are destroyed directly.
        if (auto* f = qobject_cast<framework::xfrmstd*>(w.data())) {
            if (!f->isreleased())
                f->release();
        } else if (w) {
            w->destroywindow();
        }
    }
    windows_.clear();
}

// Restores the saved place only when all four numbers are there and both sizes are positive;
// otherwise the window opens maximized. Top 40, Left 60, Height 700, Width 1024 and Maximized
// false give setGeometry(60, 40, 1024, 700) and a plain show(). Negative positions are accepted.
void MainWindow::showremembered()
{
    // the geometry the window had when it was last closed under this settings profile
    const framework::CtrlArray rows = framework::ControlProfile::read(this);
    const auto number = [&rows](const char16_t* name) -> std::optional<int> {
        const framework::CtrlRow* r = rows.find(name);
        return r && r->value.isNumber() ? std::optional<int>(framework::PropertyBag::toInt(r->value)) : std::nullopt;
    };
    const std::optional<int> top = number(u"Top"), left = number(u"Left"), height = number(u"Height"),
                             width = number(u"Width");
    const framework::CtrlRow* maximized = rows.find(u"Maximized");
    if (top && left && height && width && *height > 0 && *width > 0) {
        // Set even when the window will be maximized, so that it has this size to return to. A
        // missing Maximized row counts as maximized.
        setGeometry(*left, *top, *width, *height);
        if (maximized && !framework::PropertyBag::toLogical(maximized->value)) {
            show();
            return;
        }
    }
    showMaximized();
}

void MainWindow::writegeometry()
{
    // normalGeometry() is the place of the window when not maximized; geometry() would save the
    // full-screen size and lose it.
    const QRect g = normalGeometry();
    // The names must match those showremembered() looks for. The row count 5 stands here and in
    // the loop, so a further value changes both.
    framework::ValueArray rows(5, 2);
    const std::pair<const char*, platform::Value> values[] = {
        {"Top", platform::Value(g.y())},         {"Left", platform::Value(g.x())},
        {"Height", platform::Value(g.height())}, {"Width", platform::Value(g.width())},
        {"Maximized", platform::Value(isMaximized())},
    };
    for (int i = 0; i < 5; ++i) {
        rows.set(i, 0, QString::fromLatin1(values[i].first));
        rows.set(i, 1, values[i].second);
    }
    framework::ControlProfile::write(this, rows);
}

framework::xfrmstd* MainWindow::editedform() const
{
    QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    // The active window is put in front so that, of several edited forms, the one in use is named.
    // It then occurs twice in the list, which only repeats a test.
    if (QMdiSubWindow* active = mdi_->activeSubWindow())
        windows.prepend(active);
    for (QMdiSubWindow* sw : std::as_const(windows)) {
        auto* form = qobject_cast<framework::xfrmstd*>(framework::xfrm::formin(sw));
        if (form && !form->isreleased() && form->lupdated())
            return form;
    }
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A form with unsaved edits keeps the program open: the clerk is told which one
    // and it comes to the front; no window is closed or hidden.
    if (framework::xfrmstd* form = editedform()) {
        event->ignore();
        form->setvisible(true);
        QString caption = form->caption();
        // "* Kupci" is shown in the message as "Kupci".
        if (caption.startsWith(u"* "))
            caption = caption.mid(2);
        framework::FrameworkContext::instance().sink()->messageBox(
            QStringLiteral("Forma \"%1\" ima nespremljene izmjene. Spremite ih (Ctrl+W) ili poništite (Esc), "
                           "pa zatvorite program.")
                .arg(caption.trimmed()),
            framework::MessageSink::IconExclamation, QStringLiteral(APP_NAME));
        return;
    }
    // subWindowList() returns a copy, so closing windows does not disturb the loop. Hidden windows
    // are left alone.
    for (QMdiSubWindow* sw : mdi_->subWindowList())
        if (sw->isVisible())
            sw->close();
    for (QMdiSubWindow* sw : mdi_->subWindowList()) {
        auto* form = qobject_cast<framework::xfrmstd*>(framework::xfrm::formin(sw));
        // A form still visible and unreleased after close() has refused to go, and that keeps the
        // program open. Other kinds of window do not hold it up.
        if (sw->isVisible() && form && !form->isreleased()) {
            event->ignore();
            return;
        }
    }
    // Reached only when nothing refused, so an abandoned close leaves the remembered geometry as
    // it was.
    writegeometry();
    event->accept();
    Q_EMIT closed();
}

} // namespace shell
