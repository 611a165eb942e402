#pragma once
// The tax exemptions: the code list of osl_dav with the grid of its exemption rows
// (osl_dav.osl_dav), edited through the work cursor osl_dav1: a tax type that must
// be one of the tax types (its first letters completed), the exempted share in
// percent and the exempted amount; every row goes into the memo. A save is refused,
// with a message, while a row's share lies outside 0..100 or its tax type is none.

#include "framework/lookup/CodeListFormSet.h"

namespace masterdata {

class MemoColumnGrid;

class OslDavFormSet : public framework::CodeListFormSet {
    Q_OBJECT
public:
    static constexpr const char* RowsCursor = "osl_dav1";

    using CodeListFormSet::CodeListFormSet;

    // The grid of the exemption rows on the data form; nullptr before it exists.
    MemoColumnGrid* rowsgrid() const;

    void setdatasources() override;
    bool beforesave(const QString& tcAlias) override;

protected:
    bool load() override;
    // The codes of the tax types.
    QStringList taxtypes() const;
    void unload() override;
    void createforms() override;
};

} // namespace masterdata
