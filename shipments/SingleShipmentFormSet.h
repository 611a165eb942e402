#pragma once
// The form sets of single and air shipments, received, dispatched, imported and
// exported, and their two browsers: one pojpos_z row with one zbpos_z header of its
// own (the browsers: with the header either link names), listed on frmBrowse and
// edited on the three-page data form frmData. A row of ShipmentCodes' table and a
// variant row (SingleShipmentVariant) make each form set; the hooks that differ
// read the variant.
//
// Beyond the framework: NEW adds the header with the shipment and links them, a
// save copies between the two rows and stamps them (the browsers write nothing of
// their own), a delete takes the shipment's own header in its transaction (a
// consolidated header stays), the list prints its print forms with the cost and
// VAT breakdown where it offers one, a print moves the statuses to "020" and
// SETSTATUS sets one by hand.

#include "shipments/SingleShipmentVariant.h"

#include "framework/forms/xfrmsetdatastd.h"


namespace platform {
class Cursor;
}

namespace shipments {

class SingleShipmentDataForm;
class ShipmentListForm;

class SingleShipmentFormSet : public framework::xfrmsetdatastd {
    Q_OBJECT
public:
    static inline const QString Shipment = QStringLiteral("POJPOS_Z");
    static inline const QString Header = QStringLiteral("ZBPOS_Z");

    explicit SingleShipmentFormSet(const SingleShipmentVariant& variant, platform::Database* db = nullptr,
                                   QObject* parent = nullptr);

    const SingleShipmentVariant& variant() const { return v_; }
    const ShipmentFormSetInfo& info() const { return v_.info(); }
    ShipmentListForm* list() const;
    SingleShipmentDataForm* dataform() const;
    platform::Cursor* shipments() const;
    platform::Cursor* headers() const;

    // The framework's start, then the shipment rows the form set shows and the
    // header that follows the current one; every member form shows the first row.
    bool Init(framework::CtrlArray* taCtrlArray = nullptr) override;

    // The status dialog for the current row ("P": the single shipment); the status
    // chosen is written at once (logstatcode only).
    void setstatus(const QString& lcScope);

    void setdatasources() override;
    void setrefintrules() override;
    void adddataprepare(const QString& tcAlias, platform::Record& toRecord) override;
    bool afteraddbeforesuccess(const QString& tcAlias) override;
    bool beforesave(const QString& tcAlias) override;
    bool aftersave(const QString& tcAlias) override;
    bool beforedelete(const QString& tcAlias) override;
    void afterdelete(const QString& tcAlias) override;
    void afterfaildelete(const QString& tcAlias) override;
    bool openprintdata(const QString& tcIdObr) override;
    bool closeprintdata(const QString& tcIdObr) override;
    void printedforms(const QStringList& tcIdObr) override;

protected:
    bool load() override;
    void unload() override;
    void createforms() override;

private:
    bool isshipment(const QString& alias) const;
    void setfilters();
    // The delete rule of the own header while a delete runs; gone after it.
    void dropheaderdelete();
    void redrawlist();

    const SingleShipmentVariant& v_;
    bool headerDeleteRule_ = false;
};

} // namespace shipments
