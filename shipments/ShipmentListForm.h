#pragma once
// A list of shipments (frmBrowse): the framework's read-only grid browsegrid over
// the shipment rows, every row drawn in the style of its status; a row change
// moves the rows that follow it and redraws the data form. Besides the
// framework's list tasks it answers SETSTATUS with the form set's status dialog
// for its scope, and it may refuse NEW from every source (a list that adds none).

#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"

#include <functional>

namespace shipments {

class ShipmentListForm : public framework::xfrmstd {
    Q_OBJECT
public:
    explicit ShipmentListForm(QWidget* parent = nullptr);

    // The status dialog for the current row ("Z" header, "P" single shipment).
    std::function<void(const QString& scope)> setstatus;
    QString cscope = QStringLiteral("P");
    bool ladds = true;
    // The form redrawn after a row change (the data form).
    QPointer<framework::xfrmstd> odetailform;

    // The grid over the alias, with the status styles; once the form works in its
    // form set's data session.
    void build(const QString& alias);
    framework::xgrdstd* browsegrid() const { return grid_; }

    bool exectask(const QString& tcTaskName, const framework::xParameters& taTaskParam = {}) override;

private:
    QPointer<framework::xgrdstd> grid_;
};

} // namespace shipments
