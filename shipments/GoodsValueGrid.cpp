/*
 * Ties the goods grid to the rules of GoodsValueMemo and, when lgoodssummary is set, to the
 * shipment's totals. Writing the memo comes first; then the cursor's rows are read, summed by
 * GoodsSummary and stored in the current row of the memo's table.
 */
#include "shipments/GoodsValueGrid.h"

#include "shipments/GoodsValueMemo.h"

#include "platform/db/DataSession.h"

namespace shipments {

using platform::Value;

namespace {

const ShipmentMemoGrid::Column Columns[] = {
    {"fakvri", "Iznos", 122, false, "InputMask='999999999.99'\nStatusBarText='Iznos fakture'\nlCanBeEmpty=.T."},
    {"cid_val", "Val", 31, false,
     "InputMask='XXX'\nStatusBarText='Slovna šifra valute'\nlookup_id='VALUTA'\nlookup_template='CVALUTA'\n"
     "lookup_retfld='tekst'\nlCanBeEmpty=.T.\nlMustBeInLookUp=.T.\nlAutoComplete=.T.\ncConvertCodes='U'"},
};

} // namespace

GoodsValueGrid::GoodsValueGrid(QWidget* parent) : ShipmentMemoGrid(parent, GoodsValueMemo::Alias, GoodsValueMemo::Memo)
{
    setObjectName(QStringLiteral("fakvripos"));
}

std::span<const ShipmentMemoGrid::Column> GoodsValueGrid::columntable() const
{
    return Columns;
}

bool GoodsValueGrid::memodatarule()
{
    // The rule is the one GoodsValueMemo::write uses, so the grid and the memo text keep the same
    // rows.
    const platform::Cursor* c = gridmodel()->cursor();
    return c && GoodsValueMemo::rowRule()(*c);
}

bool GoodsValueGrid::writememodata()
{
    // A memo that fails leaves the summary as it was; a summary that finds no shipment row does
    // not fail the memo.
    if (!xgrdstdmemo::writememodata())
        return false;
    if (lgoodssummary)
        writesummary();
    return true;
}

QList<GoodsValue> GoodsValueGrid::rows() const
{
    QList<GoodsValue> out;
    platform::DataSession* s = datasession();
    platform::Cursor* c = s ? s->cursor(recordsource) : nullptr;
    if (!c)
        return out;
    // Record 0 stands for a cursor past its end, which has no row to return to and is left at the
    // top.
    const qint64 at = c->eof() ? 0 : c->recno();
    for (c->goTop(); !c->eof(); c->skip())
        out.append({c->value(u"fakvri").number(), c->value(u"cid_val").text()});
    if (at > 0)
        c->goRecord(at);
    else
        c->goTop();
    return out;
}

bool GoodsValueGrid::writesummary()
{
    const QString source = cdatasource.trimmed();
    const qsizetype dot = source.indexOf(u'.');
    platform::DataSession* s = datasession();
    // The alias before the dot names the table: "pojpos_z.fakvripos" gives the cursor pojpos_z. A
    // source without an alias gives none.
    platform::Cursor* shipment = s && dot > 0 ? s->cursor(source.left(dot)) : nullptr;
    if (!shipment || shipment->eof())
        return false;
    const GoodsSummary sum = GoodsSummary::of(rows());
    // The currency is written only after the amount was accepted.
    return shipment->setValue(u"vrijednost", Value(sum.vrijednost)) && shipment->setValue(u"cid_val", Value(sum.cid_val));
}

} // namespace shipments
