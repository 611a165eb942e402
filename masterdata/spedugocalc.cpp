/*
 * Chooses a contract for a service and calculates prices from the contract's tariff.
 * SetActiveContract collects the contracts that have a column for sif_sta and leaves the mark of
 * the chosen one in ozn_ugo. calcprice passes that mark to contract, which builds the matrix
 * through load on first use and keeps it in loaded_, and then gives the matrix to ContractPricer
 * with this object as the inputs. Later prices for the same mark do not read the tables again.
 */
#include "masterdata/spedugocalc.h"

#include "framework/procs/TextUtil.h"

#include <algorithm>

using framework::TextUtil;
using platform::Cursor;
using platform::Decimal;

namespace masterdata {

namespace {

const QString Contracts = QStringLiteral("ugo_zagl");
const QString Items = QStringLiteral("ugo_sta");
const QString Values = QStringLiteral("ugo_val");
const QString Rules = QStringLiteral("ugo_row");
const QString Columns = QStringLiteral("ugo_col");

QString text(const Cursor& c, QStringView name)
{
    return NonVisualReader::text(c, name);
}

int field(const Cursor& c, QStringView name)
{
    return c.def().fieldIndex(name);
}

ContractHeader header(const Cursor& c)
{
    return {text(c, u"uq_id"), text(c, u"ozn_ugo"), text(c, u"id_kupca"), text(c, u"cdrzlist"), text(c, u"nid_val"),
            text(c, u"cid_val"), c.value(u"lademkg").number(), c.value(u"volkg").number()};
}

// The values of a field of the rows that meet the filter, in stored order.
QStringList collect(Cursor& c, const platform::RowFilter& filter, QStringView name)
{
    // The filter set here replaces the one on the cursor and is cleared at the end, so collect
    // must not be called on a cursor that the caller is still walking through under a filter of
    // its own.
    QStringList out;
    c.setFilter(filter);
    for (c.goTop(); !c.eof(); c.skip())
        out.append(text(c, name));
    c.clearFilter();
    return out;
}

} // namespace

spedugocalc::spedugocalc(platform::Database& db, framework::MessageSink* sink)
    : NonVisualReader(db), sink_(sink)
{
    for (const QString& t : {Contracts, Items, Values, Rules, Columns})
        open(t, t);
}

void spedugocalc::Resetinputdata()
{
    // nCellValue outlives the reset. The assignment replaces just the ContractInputs part of the
    // object, so the loaded contracts and the reported errors are kept as well.
    const Decimal cell = nCellValue;
    static_cast<ContractInputs&>(*this) = ContractInputs();
    nCellValue = cell;
}

bool spedugocalc::SetActiveContract()
{
    Cursor* h = cursor(Contracts);
    Cursor* items = cursor(Items);
    Cursor* cols = cursor(Columns);
    std::optional<qsizetype> chosen;
    QList<ContractCandidate> candidates;
    if (h && items && cols && !TextUtil::trimBlanks(sif_sta).isEmpty()) {
        // contracts with an item that has a zone column for the service, in stored order
        const QStringList itemIds = collect(*cols, keyEquals(field(*cols, u"sifra"), sif_sta), u"id_parent");
        // The way up goes through id_parent twice, from columns to items and from items to
        // contracts. An empty result at either step ends the search without a filter on an empty
        // set of keys.
        const QStringList contractIds =
            itemIds.isEmpty() ? QStringList() : collect(*items, keyIn(field(*items, u"uq_id"), itemIds), u"id_parent");
        if (!contractIds.isEmpty()) {
            h->setFilter(keyIn(field(*h, u"uq_id"), contractIds));
            for (h->goTop(); !h->eof(); h->skip())
                candidates.append({header(*h), {TextUtil::rtrimBlanks(sif_sta)}});
            h->clearFilter();
        }
        chosen = ContractPricer::chooseContract(candidates, cIDFirme, cInDRZ, sif_sta);
    }
    if (!chosen) {
        // With an empty mark, contract returns null, so a following calcprice works without a
        // contract.
        ozn_ugo.clear();
        return false;
    }
    const ContractHeader& c = candidates[*chosen].header;
    ozn_ugo = c.ozn_ugo;
    nid_val = c.nid_val;
    cid_val = c.cid_val;
    return true;
}

Decimal spedugocalc::calcprice()
{
    const auto c = contract(ozn_ugo);
    QStringList errors;
    // The contract may be null here; the pricer is called all the same and supplies both the price
    // and the errors.
    const Decimal price = ContractPricer::price(c.get(), *this, &errors);
    framework::MessageSink* out = framework::MessageSink::orCurrent(sink_);
    // Each distinct message is shown once for this object: if a hundred calls give the same error,
    // the user sees it the first time. The price is returned either way.
    for (const QString& e : errors)
        if (!reported_.contains(e)) {
            reported_.insert(e);
            out->error(e);
        }
    return price;
}

std::shared_ptr<const ContractMatrix> spedugocalc::contract(const QString& ozn)
{
    // Trimmed, so that marks that differ just in blanks at the ends share one entry in loaded_.
    const QString key = TextUtil::trimBlanks(ozn);
    if (key.isEmpty())
        return nullptr;
    if (auto it = loaded_.constFind(key); it != loaded_.constEnd())
        return *it;
    Cursor* h = cursor(Contracts);
    if (!h)
        return nullptr;
    std::shared_ptr<const ContractMatrix> m;
    if (h->locate(keyEquals(field(*h, u"ozn_ugo"), key)))
        m = load(*h);
    // A failed load is not remembered, so the next call for that mark searches the tables again.
    if (m)
        loaded_.insert(key, m);
    return m;
}

// Expects h to stand on the contract's row. Items are found by the contract's id, columns and
// tariff rows by the item's id, and rules by the tariff row's id, each through id_parent.
std::shared_ptr<ContractMatrix> spedugocalc::load(Cursor& h)
{
    Cursor* items = cursor(Items);
    Cursor* vals = cursor(Values);
    Cursor* rules = cursor(Rules);
    Cursor* cols = cursor(Columns);
    if (!items || !vals || !rules || !cols)
        return nullptr;
    auto m = std::make_shared<ContractMatrix>();
    m->header = header(h);
    // The ids are collected before the loop, so the items cursor is free again while the other
    // tables are read.
    const QStringList itemIds = collect(*items, keyEquals(field(*items, u"id_parent"), m->header.uq_id), u"uq_id");
    for (const QString& itemId : itemIds) {
        ContractItem item;
        cols->setFilter(keyEquals(field(*cols, u"id_parent"), itemId));
        for (cols->goTop(); !cols->eof(); cols->skip())
            item.columns.append({text(*cols, u"col_index"), text(*cols, u"sifra"),
                                 ContractFormula(cols->value(u"sel_rules").text())});
        cols->clearFilter();
        // A stable sort, so columns with an equal col_index keep their stored order.
        std::stable_sort(item.columns.begin(), item.columns.end(),
                         [](const ZoneColumn& a, const ZoneColumn& b) { return a.col_index < b.col_index; });

        QStringList rowIds;
        vals->setFilter(keyEquals(field(*vals, u"id_parent"), itemId));
        for (vals->goTop(); !vals->eof(); vals->skip()) {
            TariffRow r;
            // The ten amounts come from numbered fields with two digits: z = 0 reads iznos01 and z
            // = 9 reads iznos10.
            for (int z = 0; z < 10; ++z)
                r.iznos[size_t(z)] = vals->value(QStringLiteral("iznos%1").arg(z + 1, 2, 10, QChar(u'0'))).number();
            item.rows.append(r);
            // rowIds grows in step with item.rows, so a position in one is valid in the other;
            // rowOf below depends on this.
            rowIds.append(text(*vals, u"uq_id"));
        }
        vals->clearFilter();
        // the rule row of each tariff row: the first stored for its id_parent
        QHash<QString, qsizetype> rowOf;
        for (qsizetype i = 0; i < rowIds.size(); ++i)
            rowOf.insert(rowIds[i], i);
        QSet<QString> ruled;
        if (!rowIds.isEmpty()) {
            rules->setFilter(keyIn(field(*rules, u"id_parent"), rowIds));
            for (rules->goTop(); !rules->eof(); rules->skip()) {
                const QString parent = text(*rules, u"id_parent");
                // Later rule rows of the same tariff row are passed over. A tariff row without a
                // rule row keeps its default rule and formula.
                if (ruled.contains(parent))
                    continue;
                ruled.insert(parent);
                TariffRow& r = item.rows[rowOf.value(parent)];
                r.rule = ContractFormula(rules->value(u"sel_rules").text());
                r.formula = ContractFormula(rules->value(u"calc_formula").text());
            }
            rules->clearFilter();
        }
        m->items.append(item);
    }
    return m;
}

} // namespace masterdata
