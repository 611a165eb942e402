#pragma once
// A grid the search popup can search: its record source and the bound field of
// the column at a display position.

#include <QString>

namespace framework {

class SearchableGrid {
public:
    virtual ~SearchableGrid() = default;
    virtual QString gridrecordsource() const = 0;
    // "alias.field" or "field" of the column at display position `position` (from
    // 0); empty when there is none.
    virtual QString columnsource(int position) const = 0;
    // Makes the record source's current record the grid's current row.
    virtual void showcurrentrecord() {}
};

} // namespace framework
