#pragma once
// The grid that edits a small table kept in a memo field: its rows are read from
// the memo into an in-memory cursor when the form is refreshed, edited in cells
// that are bound boxes, and written back into the memo before the form saves.
// The delimited format has no escape, so a cell refuses a value that holds the
// field delimiter or a line break. Without a memo (cdatasource blank) the grid
// edits the rows of its record source itself: nothing is read from or written to a
// memo, no row is added, and leaving the grid leaves the record source's mode as
// its edits made it.

#include "framework/core/MemoGridLink.h"
#include "framework/grid/xgrdstd.h"
#include "platform/value/Value.h"

#include <functional>

namespace framework {

class MemoCellDelegate;

class xgrdstdmemo : public xgrdstd, public MemoGridLink {
    Q_OBJECT
public:
    // Makes the cell control of a column; nullptr: the column has none.
    using CellFactory = std::function<QWidget*(xclmnstd* column, QWidget* parent)>;

    explicit xgrdstdmemo(QWidget* parent = nullptr);

    QString cdataformat = QStringLiteral("DEL:");
    QString cdatasource;       // "table.field" of the memo; blank: no memo
    QString cflddelimiter;
    // Down on the last row adds a blank row to the cursor and opens its cell.
    bool allowaddnew = false;

    // The grid's start, then it registers in its form's aMemoGrids.
    void Init() override;

    // Empties the cursor and fills it from the memo of the current row of the
    // memo's table (or from the text given); the first row becomes current.
    // Without a memo the grid only reads its rows again.
    void readmemodata() override;
    void readmemodata(const QString& text);
    // Writes the rows that memodatarule keeps into the memo (or the field given);
    // the cursor's current row stays. False when nothing could be written.
    bool writememodata(const QString& field);
    // Before a save: false when the format or the memo field refused the rows (the
    // refusal is told); no cursor or no document row is nothing to write.
    bool writememodata() override;
    // Called with each cursor row current; true writes the row.
    virtual bool memodatarule() { return true; }

    // The cursor is back in browse mode and may navigate (as the focus leaves a grid
    // with a memo).
    void leavegrid();

    // --- rows --------------------------------------------------------------------------
    // Whether a row may be added now: adding allowed, a column editable, the grid and
    // its form enabled, and a row of the memo's table to keep the rows in.
    bool canaddrow() const;
    // Closes the open cell (false when it refuses), appends a blank row to the cursor,
    // shows it and opens its cell in the column that was current (else the first
    // editable one).
    bool addrow();
    // Down on the last row: adds a row when it may; true when the key was used.
    bool downpastlast();

    // --- cells -------------------------------------------------------------------------
    void setcellfactory(CellFactory factory) { factory_ = std::move(factory); }
    // Starts editing the cell; the cell control, nullptr when the column has none.
    QWidget* opencell(int row, int column);
    QWidget* activecell() const { return cell_.data(); }
    // Leaves the cell being edited; false (the cell stays) when its value is refused.
    bool closecell();
    // The cell's check as it is left: the box's own check, then the refusal of a
    // value the memo cannot keep (told to the user, the previous value put back).
    bool cellleave(QWidget* cell);
    QWidget* createcell(int column, QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Written { Yes, Nothing, Refused };
    Written writerows(const QString& field);
    QWidget* defaultcell(xclmnstd* column, QWidget* parent) const;

    MemoCellDelegate* delegate_;
    CellFactory factory_;
    QPointer<QWidget> cell_;
    int cellColumn_ = -1;
    int cellRow_ = -1;
    platform::Value cellOld_;
    bool leaving_ = false;   // the open cell's check is running
};

} // namespace framework
