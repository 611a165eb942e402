#pragma once
// The record layouts of the VOLB partner's shipment file: one fixed-width record a
// line, its type in positions 1-3 and, for the records of a single shipment, the
// item number in 4-6. Each field: record type, name, first position (from 1),
// width, and decimals (-1 for a text field).

#include <QAnyStringView>
#include <QList>
#include <QString>
#include <span>

namespace shipments {

struct VolbField {
    const char* record;   // "" for the fields every record has
    const char* name;
    int position;
    int width;
    int decimals;         // -1 text; 0 whole number; n the last n digits are decimals
    const char* label;    // for messages

    bool isNumber() const { return decimals >= 0; }
    int last() const { return position + width - 1; }
};

class VolbLayout {
public:
    static constexpr int LastPosition = 234;   // nothing is read beyond it

    static std::span<const VolbField> fields();
    // The fields of a record type, in layout order.
    static QList<const VolbField*> of(QAnyStringView record);
    static const VolbField& field(QAnyStringView record, QAnyStringView name);
    // The record types of a single shipment's records: B00, D00, G00, H00, H10.
    static bool isItemRecord(QAnyStringView record);
};

} // namespace shipments
