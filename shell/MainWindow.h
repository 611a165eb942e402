#pragma once
// The main window: the MDI area in which the forms are shown, the navigator docked
// at the left, the navigation toolbar docked at the top and the menus of the
// dashboard, which are defined and never shown (a menu bar built from table rows
// is shown when one is given). A navigator button or menu item opens its form set
// by name; closing the window ends the event loop (closed()).

#include "shell/DashboardModel.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;

namespace framework {
class xfrmsetdatastd;
class xfrmstd;
class xfrm;
class xtbrstdmanagednav;
}

namespace shell {

class NavigatorWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The MDI area is the framework's from now on.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdiArea() const { return mdi_; }
    // Shows the window with the geometry it had when it was last closed under the
    // user's settings profile; maximised the first time and when it was closed so.
    void showremembered();

    // Builds what the dashboard describes, in its order: navigators and navigation
    // toolbars docked, menus defined. Icons are looked for in imageFolder. Each
    // window is also named as a member of `dashboard` (a property holding it).
    void build(const DashboardModel& model, const QString& imageFolder, QObject* dashboard = nullptr);

    QList<NavigatorWidget*> navigators() const;
    framework::xtbrstdmanagednav* toolbar() const { return toolbar_; }
    // The drop-down menus defined from the dashboard (top level, in file order).
    QList<QMenu*> definedMenus() const;
    // Releases the defined menus and removes the shown menu bar.
    void releaseMenus();
    // Shows a menu bar (the window takes it), replacing the one shown before.
    void setTableMenuBar(QMenuBar* bar);
    QMenuBar* tableMenuBar() const;

    // A dashboard command: opens its form set; a name without a form is told to the
    // framework's message sink.
    void runCommand(const QString& command);
    // Opens the form set or the stand-alone window of that name and shows it; false
    // when there is none.
    bool openForm(const QString& name);
    // Releases the form sets and closes the windows opened from the dashboard that are
    // still there.
    void releaseForms();

    // The clock at the right of the status bar, updated every second.
    void showClock(bool on);
    QString clockText() const;
    // Lines of text that stay on the window (the dashboard's element errors).
    void showLines(const QStringList& lines);
    QStringList shownLines() const;

Q_SIGNALS:
    void closed();

protected:
    // Refused while a form holds unsaved changes: the clerk is told which form, and it
    // comes to the front. The window's geometry goes to the settings profile.
    void closeEvent(QCloseEvent* event) override;

private:
    void writegeometry();
    void cannotOpen(const QString& name);
    // A form with unsaved changes, the active one first; nullptr when there is none.
    framework::xfrmstd* editedform() const;
    QMenu* defineMenu(const QString& name, const QString& caption, const QList<DashboardModel::MenuItem>& items);

    QMdiArea* mdi_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QLabel* lines_ = nullptr;
    framework::xtbrstdmanagednav* toolbar_ = nullptr;
    QList<QPointer<QMenu>> menus_;
    QPointer<QMenuBar> tableMenu_;
    QList<QPointer<framework::xfrmsetdatastd>> forms_;
    QList<QPointer<framework::xfrm>> windows_;
};

} // namespace shell
