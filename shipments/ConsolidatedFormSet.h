#pragma once
// The form sets of consolidated shipments, received (zbpos_z) and dispatched
// (izbpos_z), on the header/items form set: the header list, the header form, the
// single shipments of the current header and the single shipment form. A row of
// ConsolidatedVariant makes each of them.
//
// One write keeps the header's totals and count: inside the transaction of every
// single shipment save and delete (beforewrite) the header's running totals move by
// the row's change against its stored values, its count is recounted from the
// stored rows, and the header is written with the row. A write that fails rolls back
// with its totals; one refused because another workstation changed the header
// meanwhile reads the stored header again when it held no edits of this one, so that
// the clerk's retry counts the single shipment once.
//
// IMPORTDATA on the received header form reads a VOLB file (kept with the header it
// was read on); "Pošiljke" applies it after the header's save, only under that
// header. SETSTATUS on the lists sets a status by hand; a print moves them to "020".
// The received lists print the cost and VAT breakdown of the header's or the current
// single shipment's charge lines.

#include "shipments/ConsolidatedHeaderUpdate.h"
#include "shipments/ConsolidatedVariant.h"
#include "shipments/volb_import/VolbImporter.h"

#include "framework/document/xfrmsetdataitems.h"

#include <functional>
#include <memory>
#include <optional>

namespace shipments {

class ConsolidatedFormSet : public framework::xfrmsetdataitems {
    Q_OBJECT
public:
    static inline const QString Header = QStringLiteral("ZBPOS_Z");
    static inline const QString Items = QStringLiteral("POJPOS_Z");

    explicit ConsolidatedFormSet(const ConsolidatedVariant& variant, platform::Database* db = nullptr,
                                 QObject* parent = nullptr);
    ~ConsolidatedFormSet() override;

    static Layout layoutof(const ConsolidatedVariant& variant);
    const ConsolidatedVariant& variant() const { return v_; }
    const ShipmentFormSetInfo& info() const { return v_.info(); }

    platform::Cursor* header() const;
    platform::Cursor* items() const;
    // A box of the header form (alias ZBPOS_Z) or of the single shipment form by its
    // name (letter case ignored).
    QWidget* box(const QString& alias, QStringView name) const;

    // The import kept for "Pošiljke": the items read and the header they were read on.
    struct PendingImport {
        QList<VolbItem> items;
        QString header;
    };
    const std::optional<PendingImport>& ImportObject() const { return import_; }
    // Reads a VOLB file through the import dialog (tests: `importdialog` answers it).
    void importdata();
    // The import dialog's answer: ok, format, file name.
    std::function<bool(QString& format, QString& fileName)> importdialog;
    // Who gives our partner key for a party the mapping lacks (default: the mapping dialog).
    std::function<VolbPartyResolver*()> partyresolver;
    // The folder of the mapping file (default: the working folder).
    QString mappingfolder;
    // Applying a long import shows its progress (done, total); false stops it and
    // keeps nothing (default: a progress dialog from LongImport items on).
    static constexpr int LongImport = 20;
    std::function<bool(int done, int total)> importprogress;

    void setstatus(const QString& scope);

    bool formtask(framework::xfrmstd& form, const QString& task) override;
    bool setstartmode() override;

    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;
    bool afteraddbeforesuccess(const QString& tcAlias) override;
    bool beforesave(const QString& tcAlias) override;
    bool beforewrite(const QString& tcAlias) override;
    bool beforedelete(const QString& tcAlias) override;
    void afterdelete(const QString& tcAlias) override;
    void afterfaildelete(const QString& tcAlias) override;
    bool openprintdata(const QString& tcIdObr) override;
    bool closeprintdata(const QString& tcIdObr) override;
    void printedforms(const QStringList& tcIdObr) override;

protected:
    bool load() override;
    void unload() override;
    void setdatasources() override;
    void createforms() override;
    QTableView* makegrid(framework::xfrmstd* form, const Level& level) override;
    QGridLayout* makedataform(framework::xfrmstd* form, const Level& level) override;
    bool headertasksave(framework::xfrmstd& headerForm) override;

private:
    bool applyimport();
    void redrawlists();

    const ConsolidatedVariant& v_;
    std::optional<PendingImport> import_;
    std::optional<ConsolidatedHeaderUpdate::Move> deleting_;
};

} // namespace shipments
