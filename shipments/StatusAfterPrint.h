#pragma once
// The statuses a shipment list moves to "020" once the print manager has printed
// a print form of that list: which header and which single shipments move, per
// form set and list. Only blank (and for the items and the header lists also
// "010") move; any other status stays.

#include <QString>
#include <QStringList>
#include <span>

namespace shipments {

struct StatusAfterPrint {
    static inline const QString Printed = QStringLiteral("020");

    enum class List { Browse, Browse1 };   // frmBrowse; the single shipment list frmBrowse1
    enum class HeaderMove { BlankOr010, Blank };
    enum class ItemsMove { ByReceivedLink, ByDispatchLink, Current };

    const char* formSet;
    List list;
    HeaderMove header;   // the current zbpos_z row
    ItemsMove items;     // pojpos_z rows: all of the header by the link, or the current one

    static std::span<const StatusAfterPrint> table();
    static const StatusAfterPrint* of(QStringView formSet, List list);   // class or dashboard name

    // Whether a row of that status moves.
    bool headerMoves(const QString& status) const;
    static bool itemMoves(const QString& status);
};

} // namespace shipments
