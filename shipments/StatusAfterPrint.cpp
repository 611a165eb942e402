/*
 * Decides which rows go to the printed status after a print, from a table keyed by form set and
 * list. A caller gets its row through of, then asks headerMoves for the header and itemMoves for
 * each shipment; nothing is written here.
 */
#include "shipments/StatusAfterPrint.h"

#include "shipments/ShipmentCodes.h"

namespace shipments {

namespace {

using S = StatusAfterPrint;

// The form set and list together are the key: the two header form sets have a row for each list,
// the others for Browse only, so asking for their Browse1 gives nullptr.
const S Moves[] = {
    {"frmsetzbpos_z", S::List::Browse, S::HeaderMove::BlankOr010, S::ItemsMove::ByReceivedLink},
    {"izbpos_z", S::List::Browse, S::HeaderMove::BlankOr010, S::ItemsMove::ByDispatchLink},
    {"frmsetzbpos_z", S::List::Browse1, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"izbpos_z", S::List::Browse1, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"pojpos_ul", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"posiljke", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"pojpos_iz", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"awbpos_uv", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"awbpos_iz", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
    {"awbposiljke", S::List::Browse, S::HeaderMove::Blank, S::ItemsMove::Current},
};

bool blankOr010(const QString& status)
{
    const QString s = status.trimmed();
    return s.isEmpty() || s == u"010";
}

} // namespace

std::span<const StatusAfterPrint> StatusAfterPrint::table()
{
    return Moves;
}

const StatusAfterPrint* StatusAfterPrint::of(QStringView formSet, List list)
{
    // The table holds class names only, so a dashboard name is first resolved to its id.
    const ShipmentFormSetInfo* fs = ShipmentCodes::formSet(formSet);
    if (!fs)
        return nullptr;
    for (const StatusAfterPrint& m : Moves)
        if (m.list == list && QLatin1StringView(m.formSet) == QLatin1StringView(fs->id))
            return &m;
    return nullptr;
}

bool StatusAfterPrint::headerMoves(const QString& status) const
{
    // Under Blank a header at "010" stays, while under BlankOr010 it moves.
    return header == HeaderMove::BlankOr010 ? blankOr010(status) : status.trimmed().isEmpty();
}

bool StatusAfterPrint::itemMoves(const QString& status)
{
    return blankOr010(status);
}

} // namespace shipments
