/*
 * Plays a user at the running program: starts it on a test database, logs in, runs the steps a
 * test passes in and sends key and mouse events to the visible widgets. run() is the frame;
 * window_ is set from the moment the main window is up until the run ends, so the step methods
 * belong inside its callback. A timer looks for message boxes and print previews meanwhile.
 * answer() and previews() leave a handler in expect_ for it, and a box or preview that no handler
 * takes is closed and counted as a test failure.
 */
#include "tests/support/ClerkSession.h"

#include "framework/forms/xfrmstd.h"
#include "framework/messages/message_box.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/DataSession.h"
#include "shell/MainWindow.h"
#include "shell/NavigatorWidget.h"
#include "shell/PasswordHash.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xtxtstd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

// Each test program registers the form sets of the layers it links (Registration.cpp).
void registerLayers();

namespace {

// Drops the access key marks so that tests can name a label or button as it reads on the screen:
// "&Naziv" matches "Naziv". A doubled "&&" goes too.
QString plain(QString text)
{
    return text.remove(u'&');
}

// Labels count as entries here because some forms show a value in one; boxon() decides when such a
// label may be used.
bool isentry(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w);
}

// Positions are mapped into one common widget, since boxes in different containers have
// coordinates that can't be compared directly.
QPoint centre(const QWidget* w, const QWidget* in)
{
    return w->mapTo(in, w->rect().center());
}

} // namespace

ClerkSession::ClerkSession(TestDatabase& tdb) : ClerkSession(tdb, User()) {}

ClerkSession::ClerkSession(TestDatabase& tdb, User user) : tdb_(tdb), user_(std::move(user))
{
    platform::DataSession s(tdb_.db());
    EXPECT_TRUE(s.use(QStringLiteral("operateri"), QStringLiteral("operateri")));
    platform::Cursor* c = s.cursor(u"operateri");
    for (c->goTop(); !c->eof(); c->skip())
        if (c->value(u"loginname").text().trimmed() == user_.login)
            return;
    EXPECT_TRUE(c->append());
    c->setValue(u"oper_id", platform::Value(user_.operId));
    c->setValue(u"loginname", platform::Value(user_.login));
    // a small cost keeps the login quick; the cost travels with the hash
    c->setValue(u"sifra",
                platform::Value(shell::PasswordHash::hash(user_.password, shell::PasswordHash::Cost{1, 256, 1})));
    c->setValue(u"ime", platform::Value(user_.ime));
    c->setValue(u"prezime", platform::Value(user_.prezime));
    // The appended row is written by this commit; a failure here shows up later as a login that
    // doesn't work, hence the error text.
    EXPECT_TRUE(c->commit()) << c->lastError().message.toStdString();
}

ClerkSession::~ClerkSession() = default;

// Blocks until the program has ended. The steps run inside whileRunning, after the login, and the
// same session can be run again because window_ and closed_ are set afresh.
void ClerkSession::run(const std::function<void()>& steps)
{
    // Declared first so that the folder outlives startup, which uses it as its working folder.
    QTemporaryDir work;
    shell::Startup::Options o;
    o.workingDir = work.path();
    o.resourcesDir = QStringLiteral(SOURCE_DIR "/resources");
    o.connection = tdb_.config();
    o.networkIdentity = QStringLiteral("WS1#") + user_.login;
    o.locateDashboard = [] { return QString(); };
    o.runDialog = [this](QDialog& d) { loginDialog(d); };
    o.registerFormSets = [] { registerLayers(); };
    // Holding steps by reference is fine, since startup.run() returns before this method does.
    o.whileRunning = [this, &steps](shell::MainWindow& w) {
        window_ = &w;
        closed_ = false;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::qWaitForWindowActive(&w, 1000);
        settle();
        steps();
        finish();
    };
    // A dialog with its own event loop holds up the step that opened it, so the step can't answer
    // it. The timer still ticks in that loop and lets watch() do so.
    QTimer watchdog;
    watchdog.setInterval(10);
    QObject::connect(&watchdog, &QTimer::timeout, [this] { watch(); });
    watchdog.start();
    shell::Startup startup(std::move(o));
    EXPECT_EQ(startup.run(), shell::Startup::ExitOk);
    watchdog.stop();
    window_ = nullptr;
}

// Has to leave the dialog closed, whatever happens, or the start would wait on it. A dialog other
// than the login is rejected with a failure, and so is a login that stays open after OK.
void ClerkSession::loginDialog(QDialog& d)
{
    auto* l = qobject_cast<shell::frmLogin*>(&d);
    if (!l) {
        ADD_FAILURE() << "a dialog no step waits for: " << d.windowTitle().toStdString();
        d.reject();
        return;
    }
    l->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(l));
    l->activateWindow();
    QTest::qWaitForWindowActive(l, 1000);
    click(l->txtUserName());
    type(user_.login);
    // Tab takes the focus from the user name to the password box, so the tab order of the dialog
    // is tested along the way.
    key(Qt::Key_Tab);
    type(user_.password);
    click(l->cmdOK());
    settle();
    if (l->isVisible()) {
        ADD_FAILURE() << "the login dialog stayed open";
        l->reject();
    }
}

// One tick of the timer: offers visible message boxes and previews to the waiting handler, and
// fails the test for those it doesn't take. Other top-level windows are left alone.
void ClerkSession::watch()
{
    // Handlers wait in the event loop, where the timer ticks again; without this flag the same box
    // would be handled a second time while its first handler is still at work.
    if (watching_)
        return;
    watching_ = true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (!w->isVisible())
            continue;
        const bool box = qobject_cast<framework::message_box*>(w) != nullptr;
        const bool preview = qobject_cast<QPrintPreviewDialog*>(w) != nullptr;
        if (!box && !preview)
            continue;
        if (expect_) {
            // Taken out before the call, because a handler may set expect_ itself for the next
            // window, as previews() does. Clearing it afterwards would lose that.
            const auto take = std::move(expect_);
            expect_ = nullptr;
            if (take(w))
                continue;
            // The handler declined, so it goes on waiting for its own kind of window, while this
            // one falls through to the failure below. A preview that comes while answer() waits
            // for a message box ends that way.
            expect_ = take;
        }
        if (auto* b = qobject_cast<framework::message_box*>(w)) {
            ADD_FAILURE() << "a message box no step answers: " << b->shownMessage().toStdString();
            b->closeBox();
        } else if (preview) {
            ADD_FAILURE() << "a print preview no step reads";
            static_cast<QDialog*>(w)->reject();
        }
    }
    watching_ = false;
}

// Runs after the steps, also when an ASSERT cut them short. Nothing is left to do when a step has
// already closed the window through closeWindow().
void ClerkSession::finish()
{
    if (!window_ || closed_)
        return;
    // Visible dialogs go first, so that they don't stand in the way of closing the main window.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->reject();
    // edits a test left unsaved are let go
    for (QMdiSubWindow* sw : mdi()->subWindowList())
        if (auto* f = qobject_cast<framework::xfrmstd*>(framework::xfrm::formin(sw)))
            f->setlupdated(false);
    closed_ = window_->close();
    // A window that refuses to close still has its closed() signal sent, and the session counts as
    // closed either way.
    if (!closed_)
        Q_EMIT window_->closed();
    closed_ = true;
}

// Null outside a run, which the methods built on it turn into a null form or an empty rectangle.
QMdiArea* ClerkSession::mdi() const
{
    return window_ ? window_->mdiArea() : nullptr;
}

// --- forms ---------------------------------------------------------------------

framework::xfrmstd* ClerkSession::open(QStringView caption)
{
    // Without a main window the answer is a plain null; a caption that isn't found, below, is also
    // a test failure.
    if (!window_)
        return nullptr;
    // The first folder with this caption is used, so a caption that occurs in two folders opens
    // the earlier one.
    for (shell::NavigatorWidget* nav : window_->navigators()) {
        for (const QString& folder : nav->folderNames()) {
            if (!nav->buttonCaptions(folder).contains(caption.toString()))
                continue;
            QToolButton* button = nav->button(folder, caption.toString());
            // A button in a folded folder exists but can't be clicked, so the folder is opened
            // through its header, a visible checkable button with the folder's caption.
            if (!button->isVisible()) {
                // the folder's header first
                const QString header = nav->folderCaption(folder);
                for (QToolButton* h : nav->findChildren<QToolButton*>())
                    if (h->isCheckable() && h->text() == header && h->isVisible()) {
                        click(h);
                        break;
                    }
            }
            EXPECT_TRUE(button->isVisible()) << "navigator button " << caption.toString().toStdString();
            click(button);
            settle();
            // This is whatever form is active after the click, so a caller who needs a certain one
            // should check its title.
            return form();
        }
    }
    ADD_FAILURE() << "no navigator button " << caption.toString().toStdString();
    return nullptr;
}

// Null when the active window holds a form of another kind; activeForm() returns that one too.
framework::xfrmstd* ClerkSession::form() const
{
    QMdiArea* a = mdi();
    return a ? qobject_cast<framework::xfrmstd*>(framework::xfrm::formin(a->activeSubWindow())) : nullptr;
}

framework::xfrm* ClerkSession::activeForm() const
{
    QMdiArea* a = mdi();
    return a ? framework::xfrm::formin(a->activeSubWindow()) : nullptr;
}

QString ClerkSession::title(const framework::xfrmstd* f) const
{
    if (!f)
        f = form();
    if (!f)
        return QString();
    // The window frame's title is preferred, as this is what the user reads; a form without a
    // frame gives its own.
    QMdiSubWindow* sw = f->subwindow();
    return sw ? sw->windowTitle() : f->windowTitle();
}

QRect ClerkSession::geometry(const framework::xfrmstd* f) const
{
    if (!f)
        f = form();
    QMdiSubWindow* sw = f ? f->subwindow() : nullptr;
    return sw ? sw->geometry() : QRect();
}

QRect ClerkSession::area() const
{
    QMdiArea* a = mdi();
    // Starts at 0,0 because sub-windows are placed relative to the viewport, so this can be
    // compared directly with what geometry() returns.
    return a ? QRect(QPoint(0, 0), a->viewport()->size()) : QRect();
}

bool ClerkSession::closeWindow()
{
    if (!window_ || closed_)
        return closed_;
    // When the window refuses, closed_ stays false and finish() tries once more after the steps.
    closed_ = window_->close();
    return closed_;
}

// --- boxes ---------------------------------------------------------------------

QWidget* ClerkSession::box(QStringView label, int n) const
{
    // the active form first, then the other forms on view, front to back
    QList<framework::xfrm*> shown;
    // The active form goes first so that a label found on two forms means the one being worked in;
    // a label it lacks can still be found on a form behind it.
    if (framework::xfrm* f = activeForm())
        shown << f;
    if (QMdiArea* a = mdi()) {
        // Stacking order has the topmost window last, hence the walk from the end.
        const QList<QMdiSubWindow*> stack = a->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.crbegin(); it != stack.crend(); ++it)
            if (framework::xfrm* f = framework::xfrm::formin(*it); f && (*it)->isVisible() && !shown.contains(f))
                shown << f;
    }
    for (framework::xfrm* f : std::as_const(shown))
        if (QWidget* w = boxon(f, label, n))
            return w;
    return nullptr;
}

// Finds the n-th box, counted from 0, to the right of the first visible label with this text.
// Position decides what belongs to the label, and its buddy, if set, decides where counting
// starts.
QWidget* ClerkSession::boxon(QWidget* f, QStringView label, int n)
{
    QLabel* named = nullptr;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->isVisible() && plain(l->text()) == label) {
            named = l;
            break;
        }
    if (!named)
        return nullptr;
    // the entries of the label's row, left to right
    const QPoint at = centre(named, f);
    // How far a box's centre may lie above or below the label's. A label 16 high allows 8 + 4 = 12
    // pixels; one 10 high allows 6 + 4 = 10, so low labels keep some leeway.
    const int half = std::max(named->height() / 2, 6) + 4;
    QList<QWidget*> row;
    for (QWidget* w : f->findChildren<QWidget*>()) {
        if (w == named || !w->isVisible() || !isentry(w) || qobject_cast<QLabel*>(w->parentWidget()))
            continue;
        if (qobject_cast<QLabel*>(w) && !named->buddy())
            continue;   // without a buddy only real entry boxes count
        const QPoint c = centre(w, f);
        if (std::abs(c.y() - at.y()) <= half && c.x() > at.x())
            row << w;
    }
    // findChildren() follows the order of creation, not the layout, so the row is sorted by
    // position before n counts into it.
    std::sort(row.begin(), row.end(), [f](QWidget* a, QWidget* b) { return centre(a, f).x() < centre(b, f).x(); });
    int first = 0;
    if (QWidget* buddy = named->buddy()) {
        // Counting starts at the buddy: in a row of A, buddy, C, n = 0 gives the buddy and n = 1
        // gives C. A buddy outside the row, for instance below its label, can be reached with n =
        // 0 alone.
        first = int(row.indexOf(buddy));
        if (first < 0)
            return n == 0 ? buddy : nullptr;
    }
    return first + n < row.size() ? row[first + n] : nullptr;
}

// Leaves the caret behind the text, so that type() adds to it. Text editors take the mouse on
// their viewport, not on the frame around it, and 4 pixels from the edge is still inside the box.
void ClerkSession::clickBox(QStringView label, int n)
{
    QWidget* w = box(label, n);
    EXPECT_NE(w, nullptr) << "no box " << label.toString().toStdString();
    if (!w)
        return;
    // in the box, after its text
    if (auto* t = qobject_cast<QTextEdit*>(w))
        click(t->viewport(), QPoint(t->viewport()->width() - 4, t->viewport()->height() - 4));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        click(p->viewport(), QPoint(p->viewport()->width() - 4, p->viewport()->height() - 4));
    else
        click(w, QPoint(w->width() - 4, w->height() / 2));
}

// Gives what a user would see: a password of 5 characters comes back as 5 stars and a tick box as
// "[x]" or "[ ]". A missing box gives an empty string without a failure, just like an empty box.
QString ClerkSession::boxText(QStringView label, int n) const
{
    QWidget* w = box(label, n);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), u'*');
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return QString();
}

QColor ClerkSession::boxColor(QStringView label, int n) const
{
    QWidget* w = box(label, n);
    if (!w)
        return QColor();
    // A tick box draws its caption in the window text colour, not in the colour of entry text, so
    // another role is read for it.
    return w->palette().color(qobject_cast<QCheckBox*>(w) ? QPalette::WindowText : QPalette::Text);
}

// --- keys and mouse ----------------------------------------------------------------

void ClerkSession::activate() const
{
    // As a window manager does when a dialog closes: the main window becomes active
    // again and its last focused widget has the focus.
    if (QApplication::activeWindow() || QApplication::activeModalWidget() || !window_ || !window_->isVisible())
        return;
    window_->activateWindow();
    QTest::qWaitForWindowActive(window_.data(), 1000);
}

// Input goes to the focused widget, else to the open modal dialog, else to the active window. It
// can still be null, which callers have to check.
QWidget* ClerkSession::focused() const
{
    activate();
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

void ClerkSession::type(QStringView text)
{
    for (QChar ch : text) {
        // Asked again for each character, because a character may move the focus, for example out
        // of a box that is full.
        QPointer<QWidget> w = focused();
        if (!w)
            return;
        // Key codes for letters are those of the capitals while the text keeps its case: "a" is
        // sent as Key_A with the text "a". No Shift is sent for a capital.
        const Qt::Key k = ch == u' ' ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, k, QString(ch), Qt::NoModifier);
        if (w)
            QTest::sendKeyEvent(QTest::Release, w, k, QString(ch), Qt::NoModifier);
    }
    settle(5);
}

void ClerkSession::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> w = focused();
    if (!w) {
        ADD_FAILURE() << "no widget has the focus for key " << k;
        return;
    }
    QTest::keyPress(w, k, modifiers);
    // The press may have closed and deleted the widget, as Esc can do to a form, so the release is
    // sent just when it still exists.
    if (w)
        QTest::keyRelease(w, k, modifiers);
    settle();
}

// A null widget is ignored without a failure. The point 0,0 counts as no point given and means the
// centre, so the very corner can't be clicked this way.
void ClerkSession::click(QWidget* w, QPoint at)
{
    if (!w)
        return;
    activate();
    QPointer<QWidget> guard(w);
    const QPoint p = at.isNull() ? w->rect().center() : at;
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    // As with keys, the press may have deleted the widget.
    if (guard)
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    settle();
}

// Looks on the active form alone and takes the first visible button with this text, access key
// marks left out.
void ClerkSession::clickButton(QStringView text)
{
    framework::xfrm* f = activeForm();
    if (f)
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            if (b->isVisible() && plain(b->text()) == text) {
                click(b);
                return;
            }
    ADD_FAILURE() << "no button " << text.toString().toStdString();
}

// --- grids ---------------------------------------------------------------------

QTableView* ClerkSession::grid() const
{
    framework::xfrm* f = activeForm();
    if (!f)
        return nullptr;
    QTableView* any = nullptr;
    for (QTableView* g : f->findChildren<QTableView*>()) {
        if (!g->isVisible())
            continue;
        if (g->objectName().compare(u"browsegrid", Qt::CaseInsensitive) == 0)
            return g;
        if (!any)
            any = g;
    }
    return any;
}

QStringList ClerkSession::captions() const
{
    QStringList out;
    QTableView* g = grid();
    if (!g)
        return out;
    const QHeaderView* h = g->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // Goes from the place on the screen to the model's column, so moved columns are listed in
        // the order shown: if column 2 was dragged to the front, v = 0 gives s = 2.
        const int s = h->logicalIndex(v);
        if (!h->isSectionHidden(s))
            out << g->model()->headerData(s, Qt::Horizontal).toString();
    }
    return out;
}

int ClerkSession::rows() const
{
    QTableView* g = grid();
    return g ? g->model()->rowCount() : 0;
}

QString ClerkSession::cell(int row, QStringView caption) const
{
    QTableView* g = grid();
    if (!g)
        return QString();
    // Searches the model's columns, so hidden ones that captions() leaves out can be read as well.
    // If two share a caption, the first is read.
    for (int s = 0; s < g->model()->columnCount(); ++s)
        if (g->model()->headerData(s, Qt::Horizontal).toString() == caption)
            return framework::TextUtil::rtrimBlanks(g->model()->index(row, s).data().toString());
    ADD_FAILURE() << "no column " << caption.toString().toStdString();
    return QString();
}

void ClerkSession::clickRow(int row)
{
    QTableView* g = grid();
    if (!g || row < 0 || row >= g->model()->rowCount()) {
        ADD_FAILURE() << "no row " << row;
        return;
    }
    // The leftmost column by place, not by model, so the click also works after columns were
    // moved.
    const int section = g->horizontalHeader()->logicalIndex(0);
    const QModelIndex index = g->model()->index(row, section);
    // Has to come before visualRect(), which depends on the scroll position and would give a point
    // outside the view for a row further down.
    g->scrollTo(index);
    click(g->viewport(), g->visualRect(index).center());
}

// --- dialogs ---------------------------------------------------------------------

ClerkSession::Box ClerkSession::answer(const std::function<void()>& action, Qt::Key k,
                                       Qt::KeyboardModifiers modifiers)
{
    Box seen;
    bool answered = false;
    expect_ = [&](QWidget* w) {
        auto* b = qobject_cast<framework::message_box*>(w);
        if (!b)
            return false;
        // Read before the key is sent, because the box may be deleted once it closes.
        seen = {b->shownMessage(), shownCaption(b)};
        // access keys work in the active window
        b->activateWindow();
        QTest::qWaitForWindowActive(b, 1000);
        QWidget* target = b->focusWidget() ? b->focusWidget() : b;
        QPointer<QWidget> box(b);
        QTest::keyClick(target, k, modifiers);
        // an access key presses its button a moment later
        QTest::qWaitFor([&] { return !box || !box->isVisible(); }, 1000);
        answered = true;
        return true;
    };
    // The handler has to be in place before this, as the box can open and close inside the action.
    action();
    if (!answered)
        QTest::qWaitFor([&] { return answered; }, 2000);
    // The handler refers to locals of this method, so it must not stay behind when no box came.
    expect_ = nullptr;
    EXPECT_TRUE(answered) << "no message box came";
    settle();
    return seen;
}

ClerkSession::Preview ClerkSession::preview(const std::function<void()>& action)
{
    // value(0) gives an empty Preview if the list should have none, so the result can be read
    // without a check.
    return previews(action, 1).value(0);
}

QList<ClerkSession::Preview> ClerkSession::previews(const std::function<void()>& action, int count)
{
    QList<Preview> seen;
    std::function<bool(QWidget*)> handler;
    // Captures itself by reference so that it can put itself back for the next preview. It handles
    // one preview per call: a picture, the tool tips, the pages as text, then Esc.
    handler = [&](QWidget* w) {
        auto* d = qobject_cast<QPrintPreviewDialog*>(w);
        if (!d)
            return false;
        Preview p;
        p.opened = true;
        d->activateWindow();
        QTest::qWaitForWindowActive(d, 1000);
        settle(50);
        p.image = d->grab().toImage();
        for (QToolBar* bar : d->findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && !a->toolTip().isEmpty())
                    p.toolTips << a->toolTip();
        // the pages as the preview draws them, put into a PDF and read back as text
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(d->printer()->pageLayout());
        // Set after the page layout, which carries a full page setting of its own and would
        // override this one.
        printer.setFullPage(true);
        Q_EMIT d->paintRequested(&printer);
        QProcess proc;
        proc.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits up to 10 seconds. If pdftotext can't be started, the text stays empty and the
        // checks of the caller show it.
        proc.waitForFinished(10000);
        p.text = QString::fromUtf8(proc.readAllStandardOutput());
        seen << p;
        // the next print form's preview comes when this one is closed
        if (seen.size() < count)
            expect_ = handler;
        QTest::keyClick(d, Qt::Key_Escape);
        if (d->isVisible())
            d->reject();
        return true;
    };
    expect_ = handler;
    action();
    // For previews that come after the action has returned; the wait grows with the count, up to 6
    // seconds for two.
    if (seen.size() < count)
        QTest::qWaitFor([&] { return seen.size() >= count; }, 3000 * count);
    expect_ = nullptr;
    EXPECT_EQ(seen.size(), count) << "print previews that came";
    settle();
    // Filled up with empty entries, so callers can index up to count - 1 even when previews were
    // missing.
    while (seen.size() < count)
        seen << Preview();
    return seen;
}

// The native window's title is what the screen shows; the widget's own serves before that window
// exists, and an empty title falls back on the application's name.
QString ClerkSession::shownCaption(const QWidget* w)
{
    const QString t = w->windowHandle() ? w->windowHandle()->title() : w->windowTitle();
    return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

// Runs the event loop rather than sleeping, so timers, repaints and the watchdog go on; a box that
// opens late can be caught here.
void ClerkSession::settle(int ms)
{
    QTest::qWait(ms);
}

// --- data ------------------------------------------------------------------------

QStringList ClerkSession::stored(const QString& table, const char* field) const
{
    platform::DataSession s(tdb_.db());
    QStringList out;
    if (!s.use(table, QStringLiteral("clerkread")))
        return out;
    platform::Cursor* c = s.cursor(u"clerkread");
    for (c->goTop(); !c->eof(); c->skip())
        out << s.settings().toText(c->value(QString::fromLatin1(field))).trimmed();
    return out;
}

} // namespace testsupport
