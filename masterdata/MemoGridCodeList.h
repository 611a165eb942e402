#pragma once
// A code list whose data form edits one memo of its table in a memo grid, through a
// work cursor of the grid's columns, made when the list opens and closed with it;
// the cursor is a data source under the table. The lists of this kind, by form
// name: "usluge" (the service's texts in foreign languages, ino_txt: a language
// code of three characters in upper case and a text of up to 80; rows without a
// text left out) and "osl_dav" (the exemption rows, osl_dav: a tax type that must
// be one of the tax types, its first letters completed, the exempted share in
// percent, refused outside 0..100, and the exempted amount; every row written).

#include "framework/lookup/CodeListFormSet.h"
#include "masterdata/MemoColumnGrid.h"

#include <optional>

namespace masterdata {

class MemoGridCodeList : public framework::CodeListFormSet {
    Q_OBJECT
public:
    struct Variant {
        QString cursor;                     // the work cursor of the grid
        QList<platform::FieldDef> fields;   // its fields
        QString memo;                       // the memo field of the table
        QString label;                      // the grid's label on the data form
        QList<MemoColumnGrid::Column> columns;
        MemoColumnGrid::RowRule rowrule;    // none: every row is written
    };
    // The grid of a list by its form name; nothing for a list without one.
    static std::optional<Variant> variantof(const QString& form);

    explicit MemoGridCodeList(const framework::CodeListDescriptor& descriptor);

    const Variant& variant() const { return v_; }
    // The memo grid on the data form; nullptr before it exists.
    MemoColumnGrid* memogrid() const;

    void setdatasources() override;

protected:
    bool load() override;
    void unload() override;
    void createforms() override;

private:
    Variant v_;
};

} // namespace masterdata
