#pragma once
// What the two memo grids of a shipment share: columns built from a table (field,
// header, width (at least its header's), cell class and the cell's settings), every column editable with
// its cell made through the grid's cell factory, text cells selecting their whole
// content on entry, the grid as wide as its columns plus 14, headers and rows of
// fixed size, and a row added by moving down past the last one.

#include "framework/grid/xgrdstdmemo.h"

#include <span>

namespace shipments {

class ShipmentMemoGrid : public framework::xgrdstdmemo {
    Q_OBJECT
public:
    struct Column {
        const char* field;
        const char* header;
        int width;
        bool check;            // an xchkstd without caption, else an xtxtbase
        const char* settings;  // the cell's ini string, one setting a line
    };

    ShipmentMemoGrid(QWidget* parent, const QString& cursor, const QString& memo);

    void setgrid() override;
    virtual std::span<const Column> columntable() const = 0;
    // The column of a field of the table; nullptr for another.
    const Column* columnof(QStringView field) const;
    // A column's width: the table's, never narrower than its header.
    int columnwidth(const Column& column) const;
    // The sum of the column widths plus 14.
    int gridwidth() const;

private:
    QWidget* makecell(framework::xclmnstd* column, QWidget* parent) const;
};

} // namespace shipments
