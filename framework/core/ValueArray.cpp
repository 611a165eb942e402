#include "framework/core/ValueArray.h"

#include <algorithm>

namespace framework {

using platform::Value;

ValueArray::ValueArray(int rows, int cols)
{
    reset(rows, cols);
}

ValueArray ValueArray::fromRows(const QList<QList<Value>>& rows)
{
    ValueArray a;
    for (const auto& r : rows)
        a.appendRow(r);
    return a;
}

void ValueArray::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (cols == cols_) {
        cells_.resize(qsizetype(rows) * cols);
        rows_ = rows;
        return;
    }
    QList<Value> cells(qsizetype(rows) * cols);
    const int keepRows = std::min(rows, rows_);
    const int keepCols = std::min(cols, cols_);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
            cells[qsizetype(r) * cols + c] = cells_[qsizetype(r) * cols_ + c];
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
}

void ValueArray::reset(int rows, int cols)
{
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    cells_ = QList<Value>(qsizetype(rows_) * cols_);
}

const Value& ValueArray::at(int row, int col) const
{
    static const Value empty;
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_)
        return empty;
    return cells_[qsizetype(row) * cols_ + col];
}

bool ValueArray::set(int row, int col, const Value& v)
{
    if (row < 0 || col < 0 || row >= rows_ || col >= cols_)
        return false;
    cells_[qsizetype(row) * cols_ + col] = v;
    return true;
}

QList<Value> ValueArray::row(int row) const
{
    if (row < 0 || row >= rows_)
        return {};
    return cells_.mid(qsizetype(row) * cols_, cols_);
}

void ValueArray::appendRow(const QList<Value>& values)
{
    const int r = rows_;
    resize(rows_ + 1, std::max(cols_, int(values.size())));
    for (int c = 0; c < values.size(); ++c)
        set(r, c, values[c]);
}

QList<QList<Value>> ValueArray::toRows() const
{
    QList<QList<Value>> out;
    out.reserve(rows_);
    for (int r = 0; r < rows_; ++r)
        out.append(row(r));
    return out;
}

int ValueArray::findText(int col, QStringView text, Qt::CaseSensitivity cs) const
{
    const QStringView wanted = text.trimmed();
    for (int r = 0; r < rows_; ++r) {
        const Value& v = at(r, col);
        if (v.isText() && QStringView(v.text()).trimmed().compare(wanted, cs) == 0)
            return r;
    }
    return -1;
}

} // namespace framework
