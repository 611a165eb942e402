#pragma once
// The tax exemptions: the list of osl_dav with the grid of its exemption rows
// (MemoGridCodeList). A save is refused, with a message, while a row's share lies
// outside 0..100 or its tax type is none of the tax types.

#include "masterdata/MemoGridCodeList.h"

namespace masterdata {

class OslDavFormSet : public MemoGridCodeList {
    Q_OBJECT
public:
    using MemoGridCodeList::MemoGridCodeList;

    bool beforesave(const QString& tcAlias) override;

protected:
    // The codes of the tax types.
    QStringList taxtypes() const;
};

} // namespace masterdata
