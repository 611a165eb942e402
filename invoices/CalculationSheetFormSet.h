#pragma once
// The calculation sheets of a position ("Obračun pozicije"): the list of sheets, the
// header form of a sheet, the lines of the current sheet and the line form, on the
// header/items form set over `obracun_z` and `obracun_s`. A sheet owns its lines:
// they are saved, reverted and deleted with it, and a line names its sheet
// (`uq_idobrac`) from its first save. Nothing is stamped into the rows and the sheet
// keeps no totals.
//
// The shipment picked into `ozn_pos` fills sender, gross weight, scheme, goods and
// packages (PickedShipmentCopy); the line boxes follow LineRules of "OBRACUN". The
// print form "SPEDOBRACUN" prints one sheet per paying party from the stored rows:
// `zaglavlje`, the sheet with the sums of each party's lines, and `stavke`, the
// lines by party and exemption (CalculationSheetPrint); its layout keeps
// `zaglavlje` on the party of the line being printed.

#include "framework/document/xfrmsetdataitems.h"
#include "invoices/BoxRuleHost.h"

#include <memory>

namespace invoices {

class LineRules;

class CalculationSheetFormSet : public framework::xfrmsetdataitems, public BoxRuleHost {
    Q_OBJECT
public:
    static inline const QString PrintId = QStringLiteral("SPEDOBRACUN");

    explicit CalculationSheetFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);
    ~CalculationSheetFormSet() override;

    static Layout layoutof();

    platform::Cursor* sheet() const;
    platform::Cursor* lines() const;
    // The control bound to a field of the header (OBRACUN_Z) or line form (OBRACUN_S).
    QWidget* box(const QString& alias, const QString& field) const;

    bool formtask(framework::xfrmstd& form, const QString& task) override;
    bool openprintdata(const QString& tcIdObr) override;
    bool closeprintdata(const QString& tcIdObr) override;

    void boxaccepted(framework::DataBoundControl& box, const platform::Record& pick) override;
    void boxchecked(framework::DataBoundControl& box, bool accepted) override;

protected:
    bool load() override;
    void createforms() override;
    QGridLayout* makedataform(framework::xfrmstd* form, const Level& level) override;
    QTableView* makegrid(framework::xfrmstd* form, const Level& level) override;

private:
    bool buildprintdata();
    void closeprintcursors();

    std::unique_ptr<LineRules> lineRules_;
};

} // namespace invoices
