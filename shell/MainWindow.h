#pragma once
// The main window: the MDI area in which the forms are shown, the navigator docked
// at the left, the navigation toolbar docked at the top and the menus of the
// dashboard, which are defined and never shown. A navigator button or menu item
// opens its form set by name; closing the window ends the event loop (closed()).

#include "shell/DashboardModel.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace framework {
class xfrmsetdatastd;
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

    // Builds what the dashboard describes, in its order: navigators and navigation
    // toolbars docked, menus defined. Icons are looked for in imageFolder. Each
    // window is also named as a member of `dashboard` (a property holding it).
    void build(const DashboardModel& model, const QString& imageFolder, QObject* dashboard = nullptr);

    QList<NavigatorWidget*> navigators() const;
    framework::xtbrstdmanagednav* toolbar() const { return toolbar_; }
    // The drop-down menus defined from the dashboard (top level, in file order).
    QList<QMenu*> definedMenus() const;
    void releaseMenus();

    // A dashboard command: opens its form set; a name without a form is told to the
    // framework's message sink.
    void runCommand(const QString& command);
    // Opens the form set of that name and shows it; false when there is none.
    bool openForm(const QString& name);
    // Releases the form sets opened from the dashboard that are still there.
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
    // Refused while a form refuses to close (unsaved changes).
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* defineMenu(const QString& name, const QString& caption, const QList<DashboardModel::MenuItem>& items);

    QMdiArea* mdi_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    QLabel* lines_ = nullptr;
    framework::xtbrstdmanagednav* toolbar_ = nullptr;
    QList<QPointer<QMenu>> menus_;
    QList<QPointer<framework::xfrmsetdatastd>> forms_;
};

} // namespace shell
