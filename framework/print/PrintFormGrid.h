#pragma once
// The print manager's list: a standard grid over its work cursor with three fixed
// columns instead of one per field: the tick (a caption-less check box, editable),
// the name (read-only, disabled) and the copies (editable). The current cell is
// edited in a bound box that writes straight into the cursor's current row.

#include "framework/grid/xgrdstd.h"

#include <QPointer>

namespace framework {

class PrintFormCellDelegate;

class PrintFormGrid : public xgrdstd {
    Q_OBJECT
public:
    enum Column { ColTick, ColNaziv, ColCopies };

    explicit PrintFormGrid(QWidget* parent = nullptr);

    void setgrid() override;

    // Starts editing the cell of a row (the row becomes current); the cell's box,
    // nullptr for the read-only column.
    QWidget* opencell(int row, int column);
    QWidget* activecell() const { return cell_.data(); }
    // Leaves the cell being edited: its check, then the row shown again.
    void closecell();
    // The box of a column over the current row; nullptr for the read-only column.
    QWidget* createcell(int column, QWidget* parent);
    // The edited row shown again once its box is gone.
    void cellclosed(QWidget* cell);
    // The tick of a view row as shown.
    bool ticked(int row) const;

private:
    PrintFormCellDelegate* delegate_;
    QPointer<QWidget> cell_;
    int cellRow_ = -1;
};

} // namespace framework
