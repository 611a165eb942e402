/*
 * Lays folders out in one vertical column, a header and a body for each, with a stretch after the
 * last. The FolderView records in folders_ hold the widgets and buttons, and find() looks them up
 * without regard to letter case. build() feeds addFolder() and then addButton(), since a button
 * needs its folder to exist. A clicked button emits buttonClicked and then passes through
 * choose(), which emits commandTriggered when the command parses to an action. activateButton()
 * and activateCommand() click the real button, so they take that same path.
 */
#include "shell/NavigatorWidget.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QIcon>
#include <QMainWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

NavigatorWidget::NavigatorWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumWidth(kWidth);
    setMaximumWidth(kWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch has to stay the last item, because addFolder() finds its insertion point by
    // counting back from it.
    layout_->addStretch(1);
}

NavigatorWidget::~NavigatorWidget()
{
    // Frees only the records; the headers, bodies and buttons are child widgets that the QWidget
    // destructor deletes.
    qDeleteAll(folders_);
}

NavigatorWidget::FolderView* NavigatorWidget::find(const QString& folder)
{
    for (FolderView* f : folders_) {
        if (f->name.compare(folder, Qt::CaseInsensitive) == 0)
            return f;
    }
    return nullptr;
}

const NavigatorWidget::FolderView* NavigatorWidget::find(const QString& folder) const
{
    return const_cast<NavigatorWidget*>(this)->find(folder);
}

bool NavigatorWidget::addFolder(const QString& name, const QString& caption)
{
    // Checked before any widget is made, so a refusal leaves nothing behind. With "Sales" present,
    // "SALES" is refused too.
    if (name.isEmpty() || find(name))
        return false;
    auto* f = new FolderView;
    f->name = name;
    f->header = new QToolButton(this);
    f->header->setText(caption);
    f->header->setCheckable(true);
    f->header->setFixedHeight(kHeaderHeight);
    f->header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    f->header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    f->body = new QWidget(this);
    f->bodyLayout = new QVBoxLayout(f->body);
    f->bodyLayout->setContentsMargins(2, 2, 2, 2);
    f->bodyLayout->setSpacing(1);
    // Before the stretch that keeps the folders at the top.
    const int at = layout_->count() - 1;
    // For the first folder count() is 1, so the header goes to 0 and the body to 1. For the second
    // count() is 3, so they go to 2 and 3 and the stretch moves to 4.
    layout_->insertWidget(at, f->header);
    layout_->insertWidget(at + 1, f->body);
    folders_.append(f);
    const QString key = name;
    // A click toggles a checkable button first, so clicking the open folder unchecks its header;
    // setOpenFolder() checks it again and the folder stays open.
    connect(f->header, &QToolButton::clicked, this, [this, key] { setOpenFolder(key); });
    if (folders_.size() == 1)
        setOpenFolder(name);
    else
        f->body->setVisible(false);
    return true;
}

QString NavigatorWidget::iconPath(const QString& image) const
{
    if (image.isEmpty())
        return QString();
    const QFileInfo fi(image);
    if (fi.isAbsolute() || imageFolder_.isEmpty())
        return image;
    return QDir(imageFolder_).filePath(image);
}

bool NavigatorWidget::addButton(const QString& folder, const QString& caption, const QString& image,
                                const QString& tooltip, const QString& command)
{
    FolderView* f = find(folder);
    if (!f)
        return false;
    Entry e;
    e.caption = caption;
    e.command = command;
    e.action = DashboardAction::parse(command);
    e.button = new QToolButton(f->body);
    // a caption wider than the docked navigator is cut with an ellipsis and shown whole in the tooltip
    const QString shown = e.button->fontMetrics().elidedText(caption, Qt::ElideRight, kWidth - 16);
    e.button->setText(shown);
    QString tip = tooltip;
    if (shown != caption)
        tip = tooltip.isEmpty() ? caption : caption + u'\n' + tooltip;
    e.button->setToolTip(tip);
    e.button->setAutoRaise(true);
    e.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    e.button->setIconSize(QSize(16, 16));
    e.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString path = iconPath(image);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        e.button->setIcon(QIcon(path));
    f->bodyLayout->addWidget(e.button);
    f->entries.append(e);
    // The handler keeps its own copy, because a reference into entries could dangle once later
    // buttons make the list reallocate.
    const Entry copy = e;
    const int index = int(f->entries.size()) - 1;
    connect(e.button, &QToolButton::clicked, this, [this, copy, name = f->name, index] {
        Q_EMIT buttonClicked(name, index);
        choose(copy);
    });
    return true;
}

void NavigatorWidget::build(const DashboardModel::Navigator& navigator)
{
    for (const DashboardModel::Folder& f : navigator.folders) {
        // A refused folder is skipped with its buttons, so those of a duplicate do not end up in
        // the earlier folder of that name.
        if (!addFolder(f.name, f.caption))
            continue;
        for (const DashboardModel::Button& b : f.buttons)
            addButton(f.name, b.caption, b.image, b.tooltip, b.command);
    }
}

QStringList NavigatorWidget::folderNames() const
{
    QStringList out;
    for (const FolderView* f : folders_)
        out.append(f->name);
    return out;
}

QString NavigatorWidget::folderCaption(const QString& folder) const
{
    const FolderView* f = find(folder);
    return f ? f->header->text() : QString();
}

QStringList NavigatorWidget::buttonCaptions(const QString& folder) const
{
    QStringList out;
    if (const FolderView* f = find(folder)) {
        for (const Entry& e : f->entries)
            out.append(e.caption);
    }
    return out;
}

QString NavigatorWidget::openFolder() const
{
    return open_;
}

bool NavigatorWidget::setOpenFolder(const QString& folder)
{
    FolderView* target = find(folder);
    if (!target)
        return false;
    for (FolderView* f : folders_) {
        const bool isOpen = f == target;
        f->body->setVisible(isOpen);
        f->header->setChecked(isOpen);
    }
    // Stores the folder's own spelling, not the caller's, which lets isFolderOpen() compare with a
    // plain ==.
    open_ = target->name;
    return true;
}

bool NavigatorWidget::isFolderOpen(const QString& folder) const
{
    const FolderView* f = find(folder);
    return f && f->name == open_;
}

QToolButton* NavigatorWidget::button(const QString& folder, const QString& caption) const
{
    if (const FolderView* f = find(folder)) {
        for (const Entry& e : f->entries) {
            // Compares the full caption, so a button whose shown text was cut with an ellipsis is
            // still found; letter case counts here.
            if (e.caption == caption)
                return e.button;
        }
    }
    return nullptr;
}

bool NavigatorWidget::activateButton(const QString& folder, const QString& caption)
{
    QToolButton* b = button(folder, caption);
    if (!b)
        return false;
    // Opened first, so the button's folder is already showing when the click handlers run.
    setOpenFolder(folder);
    b->click();
    return true;
}

bool NavigatorWidget::activateCommand(const QString& command)
{
    for (FolderView* f : folders_) {
        for (const Entry& e : f->entries) {
            if (e.command == command) {
                setOpenFolder(f->name);
                e.button->click();
                return true;
            }
        }
    }
    return false;
}

void NavigatorWidget::choose(const Entry& entry)
{
    if (!entry.action.isNone())
        Q_EMIT commandTriggered(entry.command);
}

QDockWidget* NavigatorWidget::dockInto(QMainWindow* window)
{
    auto* dock = new QDockWidget(QString(), window);
    dock->setObjectName(QStringLiteral("navigatorDock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea);
    // The dock becomes the navigator's parent, and the window owns the dock, so both go when the
    // window is destroyed.
    dock->setWidget(this);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    return dock;
}

} // namespace shell
