#pragma once
// The boxes of a shipment form made and placed from a box table: each row becomes
// its box (a text box with the rule the table names, an edit box, a check box or
// a memo grid), labelled and sized, in the left or right column of its page, the
// counters in their blocks under the block's headings. A form's changes give a
// box another caption, name or rule; a form's rule maker gives a table's rule the
// form's parameters (the forwarder's width, the scheme's form set).

#include "shipments/SingleShipmentBoxes.h"

#include <QString>
#include <functional>
#include <span>

class QBoxLayout;
class QWidget;

namespace shipments {

class ShipmentBoxLayout {
public:
    // A box that differs from the table: its caption, its name or its rule
    // (nullptr keeps the table's).
    struct Change {
        const char* box;
        const char* caption;
        const char* name;
        const char* rule;
    };
    // The rule of a box from the rule its row (or its change) names.
    using RuleMaker = std::function<QString(const QString& rule)>;

    ShipmentBoxLayout(const QList<ShipmentBoxRow>& rows, std::span<const Change> changes, RuleMaker rule = {});

    // Rows flagged DocumentMark are placed only where the form shows the header's mark.
    bool ldocumentmark = false;
    // The goods grid also writes the shipment's value and currency.
    bool lgoodssummary = false;

    const QList<ShipmentBoxRow>& rows() const { return rows_; }
    const Change* changeOf(QStringView box) const;
    QString captionfor(const ShipmentBoxRow& row) const;
    QString namefor(const ShipmentBoxRow& row) const;
    QString rulefor(const ShipmentBoxRow& row) const;
    // A heading of a block as the form shows it.
    QString headingfor(const ShipmentBoxBlock::Heading& heading) const;

    QWidget* makebox(const ShipmentBoxRow& row, QWidget* parent) const;
    // The rows of a page in their two columns: into `into`, else into a layout of
    // their own on `host`.
    void place(int page, QWidget* host, QBoxLayout* into = nullptr) const;

    // A box, label or grid of a form by its name (letter case ignored).
    static QWidget* control(const QWidget* form, QStringView name);
    // The label text of a box (a check box's own text); empty when it has none.
    static QString captionof(const QWidget* form, QStringView box);

private:
    QList<ShipmentBoxRow> rows_;
    std::span<const Change> changes_;
    RuleMaker rule_;
};

} // namespace shipments
