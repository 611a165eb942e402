#pragma once
// The form set "sch_obr": calculation schemes (schobr_z) and their items (schobr_s)
// on the header/items form set, the scheme form staying on view beside the item
// forms. "Stavke" saves the scheme before its items show. A new item names its
// scheme when it is added and again when it is saved; an item is saved together
// with the scheme row's pending edits in one transaction, so a scheme changed on
// another workstation meanwhile fails both and every edit stays. Removing an item
// keeps the scheme form's own unsaved edits and its mark. Nothing on the forms is
// checked beyond the boxes' own lookups: marks, markers and ways of calculation
// are stored as typed.

#include "framework/document/xfrmsetdataitems.h"

namespace masterdata {

class schobr : public framework::xfrmsetdataitems {
    Q_OBJECT
public:
    explicit schobr(platform::Database* db = nullptr, QObject* parent = nullptr);

    static Layout schemes();

    bool formtask(framework::xfrmstd& form, const QString& task) override;
    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;

protected:
    QGridLayout* makedataform(framework::xfrmstd* form, const Level& level) override;
    QTableView* makegrid(framework::xfrmstd* form, const Level& level) override;
    void createforms() override;

private:
    // SAVE of the item form: the scheme row and the item in one save; back to the
    // item list only when it succeeded.
    bool saveitem(framework::xfrmstd& form);
};

} // namespace masterdata
