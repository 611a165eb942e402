#pragma once
// The program as a clerk meets it, for the tests that go the clerk's way. run()
// starts the program against the test database (the real start-up, a prepared
// user whose login is typed into the login dialog, the program's own message
// boxes) and runs the test's steps inside its event loop with the main window
// shown. The helpers act only through key and mouse events on what is shown and
// read only what a clerk sees; a message box that no step answers fails the test.
//
//   testsupport::ClerkSession clerk(tdb);
//   clerk.run([&] {
//       clerk.open(u"Poslovnice");                    // its navigator button, clicked
//       clerk.key(Qt::Key_N, Qt::ControlModifier);
//       clerk.clickBox(u"Šifra:");
//       clerk.type(u"ZG");
//       clerk.key(Qt::Key_W, Qt::ControlModifier);
//       EXPECT_EQ(clerk.cell(0, u"Šifra"), u"ZG");
//   });
//
// Forms: open(caption) clicks a navigator button (its folder opened first); form()
//   is the form set's form of the active subwindow, activeForm() any form there (a
//   stand-alone window too); title() its title bar, marked() whether it
//   carries "* "; geometry() its subwindow in the MDI area and area() the visible area.
// Boxes: box(label) is the entry box a label names (the n-th of that row for n > 0),
//   on the active form or else on the forms on view, front to back; clickBox() clicks
//   into it after its text; boxText() and boxColor() read it.
// Keys: type() and key() go to the focused widget, as a keyboard sends them.
// Grids: grid() is the active form's browse grid; captions(), rows(), cell(row,
//   caption) read it, clickRow() clicks a row.
// Message boxes: answer(action, key) runs the action and presses the key (Alt+D,
//   Alt+N, Enter) in the box it opens; it returns what the box said.
// Preview: preview(action) runs the action, reads the print preview it opens (the
//   text of its pages, its tool tips) and closes it with Esc.
// Data: stored(table, field) reads a table in a data session of its own, values as the
//   session's settings write them (numbers with their decimal comma).

#include "shell/MainWindow.h"
#include "tests/support/TestDatabase.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>

class QDialog;
class QMdiArea;
class QTableView;
class QWidget;

namespace framework {
class message_box;
class xfrm;
class xfrmstd;
}

namespace testsupport {

class ClerkSession {
public:
    struct User {
        QString operId = QStringLiteral("1");
        QString login = QStringLiteral("ana");
        QString password = QStringLiteral("tajna");
        QString ime = QStringLiteral("Ana");
        QString prezime = QStringLiteral("Horvat");
    };
    struct Box {
        QString text;      // the message
        QString caption;   // the caption a window manager shows
    };
    struct Preview {
        QString text;          // the text of every page, as pdftotext reads it
        QStringList toolTips;  // of the preview's tool bar
        QImage image;          // the preview window as shown
        bool opened = false;
    };

    // Adds the user to the database unless a row of that login name is there.
    explicit ClerkSession(TestDatabase& tdb);
    ClerkSession(TestDatabase& tdb, User user);
    ~ClerkSession();
    ClerkSession(const ClerkSession&) = delete;
    ClerkSession& operator=(const ClerkSession&) = delete;

    // Starts the program, runs the steps with the main window shown and ends the
    // program (edits left unsaved are let go). Can run again on the same database.
    void run(const std::function<void()>& steps);

    shell::MainWindow& window() const { return *window_; }
    QMdiArea* mdi() const;

    // --- forms ------------------------------------------------------------------
    framework::xfrmstd* open(QStringView caption);
    framework::xfrmstd* form() const;
    // The form of the active subwindow, a stand-alone window too.
    framework::xfrm* activeForm() const;
    QString title(const framework::xfrmstd* form = nullptr) const;
    bool marked(const framework::xfrmstd* form = nullptr) const { return title(form).startsWith(u"* "); }
    QRect geometry(const framework::xfrmstd* form = nullptr) const;
    QRect area() const;
    // Closes the main window as its close box would; true when it closed.
    bool closeWindow();

    // --- boxes ------------------------------------------------------------------
    QWidget* box(QStringView label, int n = 0) const;
    void clickBox(QStringView label, int n = 0);
    QString boxText(QStringView label, int n = 0) const;
    QColor boxColor(QStringView label, int n = 0) const;

    // --- keys and mouse -----------------------------------------------------------
    QWidget* focused() const;
    void type(QStringView text);
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(QWidget* w, QPoint at = QPoint());
    // A button of the active form by its text (access key marks left out).
    void clickButton(QStringView text);

    // --- grids ------------------------------------------------------------------
    QTableView* grid() const;
    QStringList captions() const;
    int rows() const;
    QString cell(int row, QStringView caption) const;
    void clickRow(int row);

    // --- dialogs ----------------------------------------------------------------
    Box answer(const std::function<void()>& action, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::AltModifier);
    Preview preview(const std::function<void()>& action);
    // The previews of the print forms that one action prints, in their order.
    QList<Preview> previews(const std::function<void()>& action, int count);
    // The caption a window manager shows: Qt names a window without a title after
    // the program.
    static QString shownCaption(const QWidget* window);
    // Waits for events to settle.
    static void settle(int ms = 20);

    // --- data -------------------------------------------------------------------
    QStringList stored(const QString& table, const char* field) const;

private:
    void loginDialog(QDialog& d);
    static QWidget* boxon(QWidget* form, QStringView label, int n);
    void watch();
    void activate() const;
    void finish();

    TestDatabase& tdb_;
    User user_;
    QPointer<shell::MainWindow> window_;
    std::function<bool(QWidget*)> expect_;   // takes a dialog the step waits for
    bool closed_ = false;
    bool watching_ = false;
};

} // namespace testsupport
