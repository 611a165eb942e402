#pragma once
// A memo grid of a master-data form built from a table of its columns: each an
// editable field of the work cursor with its header, width (at least its header's)
// and the settings of the box that edits its cells. The grid is as wide as its
// columns plus 14; a row rule (none: every row) says which rows go into the memo.

#include "framework/grid/xgrdstdmemo.h"

#include <functional>

namespace framework {
class xtxtbase;
}

namespace masterdata {

class MemoColumnGrid : public framework::xgrdstdmemo {
    Q_OBJECT
public:
    // The text box that edits a column's cells; none given: the data-bound text box.
    using BoxMaker = std::function<framework::xtxtbase*(QWidget* parent)>;
    struct Column {
        QString field;
        QString caption;
        int width = 0;
        QString cellini;   // ini string of the cell box, ";" between settings
        BoxMaker box = {};
    };
    using RowRule = std::function<bool(const platform::Cursor& row)>;

    explicit MemoColumnGrid(QList<Column> columns, QWidget* parent = nullptr);

    void setrowrule(RowRule rule) { rule_ = std::move(rule); }

    void setgrid() override;
    bool memodatarule() override;

private:
    QList<Column> given_;
    QList<int> sectioncolumn_;   // the column given for each section
    RowRule rule_;
};

} // namespace masterdata
