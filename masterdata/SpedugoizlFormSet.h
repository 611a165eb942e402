#pragma once
// The form set "spedugoizl" ("Izlazni ugovori"): customer contracts (ugo_zagl) on
// the header/items form set, their items (ugo_sta) and each item's TariffMatrix:
// 60 tariff rows (ugo_val) with one rule row each (ugo_row) and 10 zone columns
// (ugo_col). The item form shows the matrix grid with the boxes of the current zone
// column and rule row.
//
// - A contract is saved before its items can be entered ("Stavke"); its number must
//   be given and be the only one of its kind (the unique tag on ozn_ugo backs the
//   check between workstations). Every header save runs the stored script of
//   "BEFORESAVE_Z" (its answer is not used) and stamps item_id "SPEDUGOIZL",
//   oper_id "" and oper_sign 1.
// - A new item gets its matrix from TariffMatrixBuilder in the buffers; the item
//   saves with its matrix in one transaction (the rules' U), never over what another
//   workstation changed meanwhile: a conflict fails it all and the edits stay.
// - A delete takes every row below the deleted one by its id_parent chain, whatever
//   the filters show, in the delete's transaction.
// - A failed item save leaves the header form as it is.
// - The print form "SPEDUGOIZL" gets the cursors zaglavlje (the contract) and stavke
//   (its items, in stored order).

#include "framework/document/xfrmsetdataitems.h"

#include <QPointer>

namespace masterdata {

class ContractMatrixGrid;

class SpedugoizlFormSet : public framework::xfrmsetdataitems {
    Q_OBJECT
public:
    static constexpr const char* ItemId = "SPEDUGOIZL";
    static constexpr const char* PrintId = "SPEDUGOIZL";

    explicit SpedugoizlFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);

    static Layout contracts();

    ContractMatrixGrid* matrixgrid() const;
    // A box of the item form by its alias ("UGO_STA", "UGO_COL", "UGO_ROW") and field.
    QWidget* itembox(const QString& alias, const QString& field) const;

    bool beforesave(const QString& tcAlias) override;
    bool aftersave(const QString& tcAlias) override;
    bool afterrevert(const QString& tcAlias) override;
    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;
    bool afteraddbeforesuccess(const QString& tcAlias) override;
    bool deletedependents(const QString& tcAlias, platform::EngineError* error) override;
    bool openprintdata(const QString& tcIdObr) override;
    bool closeprintdata(const QString& tcIdObr) override;

protected:
    QString rowerror(const QString& alias) override;
    bool load() override;
    void unload() override;
    void setdatasources() override;
    void setrefintrules() override;
    QGridLayout* makedataform(framework::xfrmstd* form, const Level& level) override;

private:
    QGridLayout* headerform(framework::xfrmstd* form, const Level& level);
    QGridLayout* itemform(framework::xfrmstd* form, const Level& level);
    platform::Cursor* cursor(const char* alias) const;
    // The matrix of the current item on its first rows, its aliases free to move again.
    void settlematrix();
    // The boxes of the current zone column and rule row show their rows.
    void showmatrixboxes();

    QPointer<ContractMatrixGrid> matrix_;
    QList<QPointer<QWidget>> matrixBoxes_;
};

} // namespace masterdata
