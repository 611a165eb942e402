#pragma once
// The boxes of the single shipment data form as tables: the road and sea form and
// the air form (which leaves out the border forwarder, the arrived and warehouse
// counters, the weights, measures and ADR of the shipment), made of groups of
// rows they share. A customs box of the air form runs the air rules. Each row names the box,
// its label, the field it edits, its input mask and its rule (a name of
// ShipmentBoxRules), where it stands (above the page frame or on one of the three
// pages, in the left or right column) and, for the counters, its block and column
// under the block's headings. A row without a label of its own stands beside the
// box before it.

#include <QList>

#include <span>

namespace shipments {

struct ShipmentBoxRow {
    enum class Kind { Text, Edit, Check, GoodsGrid, ChargeGrid };
    enum Flag { None = 0, ReadOnly = 1, TabOut = 2, DocumentMark = 4 };

    int page;              // 0 above the page frame, 1 to 3 the pages
    int column;            // 0 left, 1 right
    const char* name;
    const char* caption;   // nullptr: beside the box before it; "" a row of its own without a label
    const char* field;     // "alias.field"; nullptr for a grid
    const char* mask;      // "" the field's own settings
    const char* rule;      // "" none
    Kind kind = Kind::Text;
    int flags = None;      // DocumentMark: only where the variant shows the header's mark
    const char* statusbar = "";
    const char* block = nullptr;   // the block of counters it stands in ...
    int cell = -1;                 // ... and its column there
};

struct ShipmentBoxBlock {
    const char* name;
    struct Heading {
        const char* name;      // the heading label's object name
        const char* caption;
    };
    Heading headings[3];       // columns; a null name ends them
};

class SingleShipmentBoxes {
public:
    static inline const char* const PageCaptions[3] = {"Podaci o prijevozu", "Roba", "Obračun"};

    static const QList<ShipmentBoxRow>& roadAndSea();
    static const QList<ShipmentBoxRow>& air();
    static const QList<ShipmentBoxRow>& rows(bool air) { return air ? SingleShipmentBoxes::air() : roadAndSea(); }
    // The groups of rows the forms are made of, for the forms that place them
    // elsewhere (the consolidated shipment forms).
    enum class Group {
        Position, RoadTransport, TransitDocument, Counters, Customs, Parties, Clearance, GoodsTexts, Goods, Charges
    };
    static std::span<const ShipmentBoxRow> group(Group g);
    // The rows moved to a page and column.
    static QList<ShipmentBoxRow> at(std::span<const ShipmentBoxRow> rows, int page, int column);

    static std::span<const ShipmentBoxBlock> blocks();
    static const ShipmentBoxBlock* block(const char* name);
};

} // namespace shipments
