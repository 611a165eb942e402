#pragma once
// The TariffMatrix grid of a contract item: the tariff rows (ugo_val) of the current
// item, one per line with its name in the row header, and the ten amounts
// iznos01..iznos10 in editable cells. A zone's column is headed by the col_name of
// the item's zone column with that col_index (the index itself when there is none).
// When the cursor enters another column, that zone column becomes current; when it
// enters another row, the rule row of that tariff row does; cellmoved() follows
// either. When the grid is read again for another item, the cursor starts on the
// first row in zone 01.

#include "framework/grid/xgrdstdmemo.h"

namespace masterdata {

class MatrixRowHeader;

class ContractMatrixGrid : public framework::xgrdstdmemo {
    Q_OBJECT
public:
    static constexpr int AmountWidth = 96;

    struct Aliases {
        QString items;    // ugo_sta
        QString rows;     // ugo_val, the grid's record source
        QString rules;    // ugo_row, filtered to the current tariff row
        QString zones;    // ugo_col, filtered to the current item
    };
    explicit ContractMatrixGrid(Aliases aliases, QWidget* parent = nullptr);

    // The zone (1..10) of a section; 0 for the row-name column.
    int zoneof(int section) const;
    // The section of a zone; -1 when none.
    int sectionof(int zone) const;
    int currentzone() const;
    QString heading(int zone) const;
    QString rowname(int row) const;
    // Every zone heading from the current item's zone columns.
    void setheadings();
    // The current zone's heading from its zone column.
    void setcurrentheading();
    // The current tariff row shown again (its name, its amounts).
    void showcurrentrow();
    MatrixRowHeader* rowheader() const { return header_; }

    // Wide enough for the row names and the ten zones, 15 rows high.
    QSize sizeHint() const override;

    void setgrid() override;
    void refreshme() override;
    void afterrowcolchange(int column) override;

Q_SIGNALS:
    // The zone column or the rule row that the cursor stands on changed.
    void cellmoved();

private:
    platform::Cursor* cursorof(const QString& alias) const;
    QString currentitem() const;

    Aliases aliases_;
    MatrixRowHeader* header_;
    QString item_;
    bool settling_ = false;
};

} // namespace masterdata
