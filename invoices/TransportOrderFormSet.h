#pragma once
// The transport orders ("Nalog za prijevoz"): a list of orders beside the data form
// of one, over `nalprev_z` alone (no items). A new order takes the logged-in clerk;
// the party boxes follow TransportOrderRules. The print form "NALPREV" reads the
// order list's table on its current row; the form set builds no print data.

#include "framework/forms/xfrmsetdatastd.h"
#include "invoices/BoxRuleHost.h"

#include <QPointer>

class QTableView;

namespace invoices {

class TransportOrderFormSet : public framework::xfrmsetdatastd, public BoxRuleHost {
    Q_OBJECT
public:
    static inline const QString Kind = QStringLiteral("NALPREV");
    static inline const QString Alias = QStringLiteral("NALPREV_Z");

    explicit TransportOrderFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);

    platform::Cursor* order() const;
    QTableView* browsegrid() const { return grid_.data(); }
    // The control bound to a field of the data form.
    QWidget* box(const QString& field) const;

    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;
    bool afteraddbeforesuccess(const QString& tcAlias) override;
    bool beforesave(const QString& tcAlias) override;

    void boxaccepted(framework::DataBoundControl& box, const platform::Record& pick) override;
    void boxchecked(framework::DataBoundControl& box, bool accepted) override;

protected:
    bool load() override;
    void unload() override;
    void createforms() override;

private:
    QPointer<QTableView> grid_;
};

} // namespace invoices
