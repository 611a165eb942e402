#pragma once
// The list grid: one read-only column without header, grid lines or row marks, a
// vertical scroll bar only, nRows rows high. Its column takes the grid's width
// less the scroll bar's. A click shows the cell in a read-only text box with its
// whole text selected, ready to copy.

#include "framework/controls/xgrd.h"
#include "framework/core/ResizeModeSetting.h"

class QLineEdit;

namespace framework {

class xgrdlist : public xgrd, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xgrdlist(QWidget* parent = nullptr);

    int nRows = 10;

    // The creation, once the model is set: the column's width and the grid's height.
    void Init();
    // The read-only text box of the column.
    QLineEdit* cell() const { return cell_; }

protected:
    void scrollContentsBy(int dx, int dy) override;

private:
    void clicked_(const QModelIndex& index);
    QLineEdit* cell_;
};

} // namespace framework
