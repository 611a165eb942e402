#pragma once
// The expanding edit box: a right click offers "Expand", "Shrink" and "Change
// Font". Expanded, the box lies over its whole container (in a layout it is taken
// out of it and put back on shrinking, and follows the container's size), or, in a
// grid cell, its column takes the whole grid (the other columns 0 wide) and its
// row the grid's whole height. Leaving the box cuts what follows its last
// character above a blank (line breaks, tabs) and shrinks it again.

#include "framework/controls/xedt.h"
#include "framework/core/ResizeModeSetting.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QLayout;
class QTableView;

namespace framework {

class xedtexpand : public xedt, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xedtexpand(QWidget* parent = nullptr);

    bool lResize = true;          // the right-click menu is offered
    bool lCleanUpOnExit = true;
    bool lMaximized = false;
    bool lPositionAtEnd = false;
    bool selectonentry = false;
    int nOrigTop = 0;
    int nOrigLeft = 0;
    int nOrigHeight = 0;
    int nOrigWidth = 0;
    int nOrigRowHeight = 0;
    QList<int> nOrigColWidths;
    // The font dialog: the font chosen, nothing when the clerk cancels.
    std::function<std::optional<QFont>(const QFont& current, QWidget* parent)> fontdialog;

    // The creation: the box's geometry and, in a grid cell, the grid's row height and
    // column widths are remembered.
    void Init() { saveoriginaldimensions(); }
    void saveoriginaldimensions();
    // The menu at the mouse and its choice (1 Expand, 2 Shrink, 3 Change Font, 0
    // none); `choice` stands in for the clerk's pick.
    void showmenu(std::optional<int> choice = std::nullopt);
    void enlarge();
    void shrink();
    void expandgridcell();
    void shrinkgridcell();
    void changefont();
    void cleanup();
    // The text cleaned: blanks trimmed, then cut after its last character above a
    // blank; empty when it has none.
    static QString cleanup(const QString& text);

    // The grid the box is a cell of; nullptr when none.
    QTableView* grid() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int gridcolumn() const;
    void takeoutoflayout();
    void putbackinlayout();

    // The layout place of a box expanded out of a layout.
    struct LayoutPlace {
        QPointer<QLayout> layout;
        int index = -1;
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        int stretch = 0;
        Qt::Alignment alignment;
    };
    std::optional<LayoutPlace> place_;
};

} // namespace framework
