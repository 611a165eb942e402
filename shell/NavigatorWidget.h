#pragma once
// The navigation bar of the navigator window: folders with a header each and
// under it a column of small buttons (icon with the caption beside it). One
// folder is open at a time, the first added at the start; a click on a header
// opens that folder. Choosing a button tells buttonClicked its folder and its
// index in the folder (from 0); one whose command is a dashboard action also emits
// commandTriggered.

#include "shell/DashboardModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QDockWidget;
class QMainWindow;
class QToolButton;
class QVBoxLayout;

namespace shell {

class NavigatorWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 159;
    static constexpr int kHeaderHeight = 23;

    explicit NavigatorWidget(QWidget* parent = nullptr);
    ~NavigatorWidget() override;

    // Where relative icon file names are looked for; "" is the working folder.
    void setImageFolder(const QString& folder) { imageFolder_ = folder; }

    // False for a name that is empty or already taken (names compared without
    // regard to letter case).
    bool addFolder(const QString& name, const QString& caption);
    // False when the folder does not exist. A missing icon file leaves the button
    // without an icon.
    bool addButton(const QString& folder, const QString& caption, const QString& image, const QString& tooltip,
                   const QString& command);
    // Adds the folders and buttons of a navigator of the dashboard.
    void build(const DashboardModel::Navigator& navigator);

    QStringList folderNames() const;
    QString folderCaption(const QString& folder) const;
    QStringList buttonCaptions(const QString& folder) const;
    QString openFolder() const;
    bool setOpenFolder(const QString& folder);
    bool isFolderOpen(const QString& folder) const;

    // The button, or nullptr; the first of that caption in the folder.
    QToolButton* button(const QString& folder, const QString& caption) const;

    // Chooses a button as a click would: opens its folder and clicks it. False
    // when there is no such button.
    bool activateButton(const QString& folder, const QString& caption);
    // Chooses the first button, in folder order, whose command is this one.
    bool activateCommand(const QString& command);

    // Puts the navigator into a dock at the left edge of the window: 159 pixels
    // wide, empty title, and it cannot be closed, moved or floated.
    QDockWidget* dockInto(QMainWindow* window);

Q_SIGNALS:
    void commandTriggered(const QString& command);
    void buttonClicked(const QString& folder, int index);

private:
    struct Entry {
        QToolButton* button = nullptr;
        QString caption;
        QString command;
        DashboardAction action;
    };
    struct FolderView {
        QString name;
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* bodyLayout = nullptr;
        QList<Entry> entries;
    };

    FolderView* find(const QString& folder);
    const FolderView* find(const QString& folder) const;
    void choose(const Entry& entry);
    QString iconPath(const QString& image) const;

    QVBoxLayout* layout_ = nullptr;
    QList<FolderView*> folders_;
    QString open_;
    QString imageFolder_;
};

} // namespace shell
