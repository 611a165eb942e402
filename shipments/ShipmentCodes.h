#pragma once
// The codes of the shipment record: kinds, directions and statuses, how a stored
// code is compared with one of them, and the eight shipment form sets as data
// (caption, codes, sign, master, row selection, referential rule, print ids).

#include <QString>
#include <QStringList>
#include <span>

namespace shipments {

enum class ShipmentFamily { Consolidated, Single, Air };

struct ShipmentStatusInfo {
    const char* code;      // "" no status
    const char* caption;   // "" for the codes that only change how a row is shown
};

struct ShipmentFormSetInfo {
    const char* id;                // the form set's class name, "frmsetzbpos_z"
    const char* formName;          // the dashboard's name, "zbpos_z"
    const char* caption;
    const char* itemId;            // citem_id, ShipmentKind
    const char* operId;            // coper_id, ShipmentDirection
    int operSign;                  // noper_sign
    const char* master;            // cdatasource
    ShipmentFamily family;
    bool browser;                  // lists every kind it shows and stamps nothing
    const char* masterKind;        // rows shown: this kind ("" any kind) ...
    const char* masterDirection;   // ... and this direction ("" either)
    // The referential rule: parent, child, child condition (also the child's row
    // selection), flag letters.
    const char* ruleParent;
    const char* ruleChild;
    const char* ruleCondition;
    const char* ruleFlags;
    const char* printIds;          // of the list frmBrowse, ";" between ids
    const char* itemPrintIds;      // of the single shipment list frmBrowse1 (consolidated only)

    // The condition that selects the master rows, "" for all rows.
    QString masterCondition() const;
    QStringList printIdList() const;
    QStringList itemPrintIdList() const;
};

class ShipmentCodes {
public:
    // ShipmentKind
    static inline const QString Consolidated = QStringLiteral("ZBPOS");
    static inline const QString Single = QStringLiteral("POJPOS");
    static inline const QString Air = QStringLiteral("AWBPOS");
    // ShipmentDirection
    static inline const QString Received = QStringLiteral("ULAZ");
    static inline const QString Dispatched = QStringLiteral("IZLAZ");
    static int signOf(const QString& direction);   // 1, -1, 0 for another text

    // ShipmentStatus, in the order of the status dialog, then "CAN" and "ERR".
    static std::span<const ShipmentStatusInfo> statuses();
    static bool isStatus(const QString& code);      // a listed code, blank included
    static QString statusCaption(const QString& code);

    // Whether a stored code (blank-padded) is the code itself: the code followed by
    // one blank must begin the stored text padded to its width, so that "ZBPOS"
    // matches "ZBPOS" and not "ZBPOSX".
    static bool sameCode(const QString& stored, const QString& code);
    // The code as a selection compares it: followed by one blank.
    static QString selectionCode(const QString& code) { return code + u' '; }

    static std::span<const ShipmentFormSetInfo> formSets();
    // By class name or dashboard name (case ignored); nullptr when there is none.
    static const ShipmentFormSetInfo* formSet(QStringView name);
};

} // namespace shipments
