#pragma once
// A two-dimensional array of values: settings arrays ([name, value] rows), lookup
// result sets, control arrays and the like. Rows and columns count from 0. A new
// cell holds the empty value.

#include "platform/value/Value.h"

#include <QList>
#include <QStringView>

namespace framework {

class ValueArray {
public:
    ValueArray() = default;
    ValueArray(int rows, int cols);
    // Rows of columns; the array is as wide as its widest row.
    static ValueArray fromRows(const QList<QList<platform::Value>>& rows);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool isEmpty() const { return rows_ == 0 || cols_ == 0; }

    // Keeps every cell at its row and column; cells that come new are empty.
    void resize(int rows, int cols);
    // Resizes and empties every cell.
    void reset(int rows, int cols);
    void clear() { reset(0, 0); }

    // The empty value outside the array.
    const platform::Value& at(int row, int col) const;
    // False (and nothing changed) outside the array.
    bool set(int row, int col, const platform::Value& v);

    QList<platform::Value> row(int row) const;
    // Appends a row; the array widens when the row is wider.
    void appendRow(const QList<platform::Value>& values);
    QList<QList<platform::Value>> toRows() const;

    // First row whose cell in `col` is a text equal to `text` once both are trimmed;
    // -1 when there is none.
    int findText(int col, QStringView text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    friend bool operator==(const ValueArray& a, const ValueArray& b)
    {
        return a.rows_ == b.rows_ && a.cols_ == b.cols_ && a.cells_ == b.cells_;
    }

private:
    int rows_ = 0;
    int cols_ = 0;
    QList<platform::Value> cells_;   // row by row
};

} // namespace framework
