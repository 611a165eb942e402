#pragma once
// The form set of a member of the invoice family, built from its row of
// InvoiceVariant on the header/items form set: the invoice list, the header form with
// its pages, the items of the current invoice and the item form.
//
// One write moves the header's running totals: inside the transaction of every save
// and delete (beforewrite) the totals move by each item row being written, by its
// new amounts less those stored (a new row: its amounts; a deleted one: less its
// stored amounts), and an item's save or delete writes the header with it. A write
// that fails rolls back with its moved totals; a write refused because another
// workstation changed the header meanwhile reads the stored header again when it held
// no edits of this one, so that the clerk's next try counts the item once.
//
// A posted invoice (accounted) is neither saved nor deleted, with the message; its
// items show without a header save. "SETSTATUS" on the list opens the invoice status
// dialog and writes the posted flag alone. The rules of the header and item boxes
// are HeaderRules, DueDateRules and LineRules (prices from the header's contract).

#include "framework/document/xfrmsetdataitems.h"
#include "invoices/BoxRuleHost.h"
#include "invoices/ChargeLineTransfer.h"
#include "invoices/InvoiceTotals.h"
#include "invoices/InvoiceVariant.h"

#include <memory>
#include <optional>

namespace invoices {

class ContractLineContext;
class LineRules;
class RuleBoxes;

class InvoiceFormSet : public framework::xfrmsetdataitems, public BoxRuleHost {
    Q_OBJECT
public:
    static inline const QString PostedMessage = QStringLiteral("račun je proknjižen. Daljne izmjene nisu dopuštene");

    explicit InvoiceFormSet(const InvoiceVariant& variant, platform::Database* db = nullptr, QObject* parent = nullptr);
    ~InvoiceFormSet() override;

    static Layout layoutof(const InvoiceVariant& variant);
    const InvoiceVariant& variant() const { return v_; }

    platform::Cursor* header() const;
    platform::Cursor* items() const;
    // The current invoice is posted to accounting.
    bool posted() const;
    // The control bound to a field of the header (alias of the header) or item form.
    QWidget* box(const QString& alias, const QString& field) const;

    // The invoice status dialog; scope "Z": the current invoice, whose posted flag
    // alone is written when the clerk confirms (another workstation's change is told).
    void setstatus(const QString& scope);

    bool formtask(framework::xfrmstd& form, const QString& task) override;
    // The variant's print data: its own builder, else that of the invoices' print
    // forms (InvoicePrintData); other ids build nothing.
    bool openprintdata(const QString& tcIdObr) override;
    bool closeprintdata(const QString& tcIdObr) override;
    QString printlist(const QString& tcObrasci) const override;

    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;
    bool afteraddbeforesuccess(const QString& tcAlias) override;
    bool beforesave(const QString& tcAlias) override;
    bool beforewrite(const QString& tcAlias) override;
    bool aftersave(const QString& tcAlias) override;
    bool beforerevert(const QString& tcAlias) override;
    bool afterrevert(const QString& tcAlias) override;
    bool beforedelete(const QString& tcAlias) override;
    void afterdelete(const QString& tcAlias) override;
    void afterfaildelete(const QString& tcAlias) override;

    void boxaccepted(framework::DataBoundControl& box, const platform::Record& pick) override;
    void boxchecked(framework::DataBoundControl& box, bool accepted) override;

    // The pending item rows with their stored and new amounts.
    QList<InvoiceTotals::PendingItem> pendingitems() const;
    // The charge lines of a picked shipment waiting for the next save of their invoice.
    const std::optional<ChargeLineTransfer::Pending>& pendinglines() const { return pending_; }

protected:
    bool load() override;
    void unload() override;
    void setdatasources() override;
    QGridLayout* makedataform(framework::xfrmstd* form, const Level& level) override;
    QTableView* makegrid(framework::xfrmstd* form, const Level& level) override;
    // The four forms placed so that the header's totals stay in view beside the items.
    void createforms() override;
    bool headertasksave(framework::xfrmstd& headerForm) override;
    bool formbeforesave(framework::xfrmstd& form, const QString& alias) override;

private:
    // A message shown for a while.
    void wait(const QString& text, int seconds);
    // The header's totals moved by the items.
    void movetotals(platform::Cursor& header, const QList<InvoiceTotals::PendingItem>& moves);
    LineRules& linerules();
    // The shipment picked by its mark into the header: its data copied, its charge
    // lines pending with their payers, the customer and the cost centre set.
    void pickshipment(const platform::Record& pick, RuleBoxes& boxes);
    // The pending lines of the header's customer appended as its items, inside the
    // header's write; false (the write refused) when an item cannot be made.
    bool takeover(platform::Cursor& header);
    bool storeditems() const;
    // The rate of the invoice currency into the header; true (told) when there is none.
    bool raterefused(platform::Cursor& header);
    // The foreign invoice's own header rules: the customer's contact, the advance text.
    void foreignrules(const QString& field, bool noPayments, RuleBoxes& boxes);

    const InvoiceVariant& v_;
    std::unique_ptr<ContractLineContext> context_;
    std::unique_ptr<LineRules> lineRules_;
    // the stored amounts of the item being deleted (none for a row never stored)
    std::optional<ItemAmounts> deleting_;
    std::optional<ChargeLineTransfer::Pending> pending_;
    // the key of the header being reverted
    QString reverting_;
};

} // namespace invoices
