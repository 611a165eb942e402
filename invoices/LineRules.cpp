/*
 * Carries out what follows when one box of an invoice item or sheet line has been accepted. A
 * caller gets the row for its document kind from variant(), builds LineRules on it and passes the
 * box name and looked-up record to accepted(), which picks the rule. No amount is kept between
 * calls: rules read and write the RuleBoxes they are given. A rule sets only the next box and
 * leaves the rest to that box's own rule, so the order in which boxes are set matters.
 */
#include "invoices/LineRules.h"

#include "framework/procs/TextUtil.h"
#include "invoices/ItemAmounts.h"
#include "invoices/PartyRules.h"
#include "masterdata/ForeignText.h"

namespace invoices {

using framework::TextUtil;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// A column missing from the picked record leaves its box as it was. SIF_MJE_T must reach its box
// before the contract is asked for a price, because the unit is read from there; servicePicked
// therefore asks after the whole list.
const QList<LineRules::ServiceColumn> ItemColumns = {
    {"TEKST", "tekst"},       {"POR_TAR", "por_tar"}, {"SIF_MJE_T", "sif_mje_t"}, {"CID_VAL", "cid_val"},
    {"ID_POROSL", "id_porosl"}, {"OSN_IZN", "iznbp"}, {"SCH_KNJ", "sch_knj"},
};

const QList<LineRules::ServiceColumn> SheetColumns = {
    {"TEKST", "txt_stavke"}, {"POR_TAR", "por_tar"}, {"CID_VAL", "cid_val"}, {"ID_POROSL", "id_porosl"},
};

LineRules::Variant item(QStringList kinds, bool domestic, bool foreign, bool clearsShare)
{
    LineRules::Variant v;
    v.kinds = std::move(kinds);
    v.serviceBox = QStringLiteral("sifra");
    v.serviceColumns = ItemColumns;
    if (domestic)
        v.domesticTextBox = QStringLiteral("tekst_dom");
    v.foreignText = foreign;
    v.priced = true;
    v.baseBox = QStringLiteral("iznbp");
    v.exemptionClearsShare = clearsShare;
    return v;
}

// With priced left false, the cijena, kolicina and sif_mje_t rules and the contract price are off,
// so no rule here writes iznbp_s; it only serves as the base of the tax.
LineRules::Variant sheetLine()
{
    LineRules::Variant v;
    v.kinds = {QStringLiteral("OBRACUN")};
    v.serviceBox = QStringLiteral("ozn_stavke");
    v.serviceColumns = SheetColumns;
    v.baseBox = QStringLiteral("iznbp_s");
    v.partyBox = QStringLiteral("id_stranke");
    v.partyNadField = QStringLiteral("tx_stranke");
    return v;
}

} // namespace

// LineRules keeps a reference to its row, so the rows must stay in place; the static table lives
// until the program ends.
const QList<LineRules::Variant>& LineRules::variants()
{
    static const QList<Variant> table = {
        item({QStringLiteral("SPEDFAKT"), QStringLiteral("AWBFAKT")}, false, false, true),
        item({QStringLiteral("SDEVFAKT")}, true, true, true),
        item({QStringLiteral("AWBDEVFAKT")}, false, true, true),
        item({QStringLiteral("WWBDEVFAKT")}, false, true, true),
        item({QStringLiteral("SPEDODO")}, false, false, false),
        sheetLine(),
    };
    return table;
}

const LineRules::Variant* LineRules::variant(const QString& kind)
{
    // After trimming, the kind must equal an entry in full and in the same case. A caller has to
    // test for nullptr before it builds LineRules on the result.
    const QString k = TextUtil::trimBlanks(kind);
    for (const Variant& v : variants())
        if (v.kinds.contains(k))
            return &v;
    return nullptr;
}

// Both the variant and the context are borrowed and must outlive this object. A null context is
// allowed: contract prices are then skipped and the service text is not replaced by a foreign one.
LineRules::LineRules(const Variant& variant, LineContext* context)
    : v_(variant), context_(context)
{
}

bool LineRules::accepted(const QString& box, const Record& pick, RuleBoxes& boxes) const
{
    if (box == v_.serviceBox) {
        servicePicked(pick, boxes);
    } else if (box == u"por_tar") {
        tariffPicked(pick, boxes);
    } else if (box == u"id_porosl") {
        exemptionPicked(pick, boxes);
    } else if (box == v_.baseBox || box == u"por_stopa" || box == u"osl_stopa") {
        formTax(boxes);
    } else if (box == u"iznpor") {
        // Uses the tax as it stands in the box, so a tax typed by hand also goes into the total:
        // base 80.00 and tax 19.99 give 99.99.
        boxes.setUnlessPending(QStringLiteral("iznos"),
                               ItemAmounts::totalOf(boxes.value(v_.baseBox).number(), boxes.value(box).number()));
    } else if (v_.priced && box == u"cijena") {
        boxes.setUnlessPending(v_.baseBox, ItemAmounts::baseOf(boxes.value(QStringLiteral("cijena")).number(),
                                                               boxes.value(QStringLiteral("kolicina")).number()));
    } else if (v_.priced && box == u"kolicina") {
        // An entered price wins over the contract: 3 units at 12.50 give a base of 37.50. Only at
        // price 0 is the contract asked, since its price may depend on the quantity.
        if (boxes.value(QStringLiteral("cijena")).number().isZero())
            priceByContract(boxes);
        else
            boxes.setUnlessPending(v_.baseBox, ItemAmounts::baseOf(boxes.value(QStringLiteral("kolicina")).number(),
                                                                   boxes.value(QStringLiteral("cijena")).number()));
    } else if (v_.priced && box == u"sif_mje_t") {
        // Without a unit, price and quantity are closed to entry; their values are not cleared.
        const bool unit = !boxes.blank(box);
        boxes.enable(QStringLiteral("cijena"), unit);
        boxes.enable(QStringLiteral("kolicina"), unit);
    } else if (!v_.partyBox.isEmpty() && box == v_.partyBox) {
        // The test for an empty partyBox keeps variants without a paying party from matching an
        // empty box name.
        boxes.write(v_.partyNadField, PartyRules::nadText(pick));
    } else {
        return false;
    }
    return true;
}

void LineRules::servicePicked(const Record& pick, RuleBoxes& boxes) const
{
    for (const ServiceColumn& c : v_.serviceColumns) {
        const QString column = QString::fromLatin1(c.column);
        if (!pick.has(column))
            continue;
        const QString box = QString::fromLatin1(c.box);
        boxes.set(box, pick.get(column));
        if (column != u"TEKST")
            continue;
        // The domestic box gets the service's own text before the lookup below, which replaces
        // only the main text.
        if (!v_.domesticTextBox.isEmpty())
            boxes.set(v_.domesticTextBox, pick.get(column));
        const QString language = context_ ? TextUtil::trimBlanks(context_->language()) : QString();
        // The service text set above stays when the variant has no foreign texts, the invoice has
        // no language, the record lacks INO_TXT or no text is found for that language.
        if (v_.foreignText && !language.isEmpty() && pick.has(u"INO_TXT")) {
            if (auto foreign = masterdata::ForeignText::find(pick.get(u"INO_TXT").text(), language))
                boxes.set(box, Value(*foreign));
        }
    }
    // Runs last so that a contract price above 0 replaces the base just taken from OSN_IZN;
    // without one, that base stands.
    if (v_.priced)
        priceByContract(boxes);
}

void LineRules::tariffPicked(const Record& pick, RuleBoxes& boxes) const
{
    // The rate goes in before the tax type. An exemption picked later reads both from these boxes,
    // not from the tariff record.
    if (pick.has(u"STOPA"))
        boxes.set(QStringLiteral("por_stopa"), pick.get(u"STOPA"));
    if (pick.has(u"SIFRA_POR"))
        boxes.set(QStringLiteral("sifra_por"), pick.get(u"SIFRA_POR"));
}

void LineRules::exemptionPicked(const Record& pick, RuleBoxes& boxes) const
{
    const QString share = QStringLiteral("osl_stopa");
    boxes.write(QStringLiteral("tx_porosl"), PartyRules::nadText(pick));
    // Where the variant does not clear, a picked exemption whose record lacks OSL_DAV leaves the
    // earlier share standing.
    if (v_.exemptionClearsShare || boxes.blank(QStringLiteral("id_porosl"))) {
        // without an exemption the line is taxed in full
        boxes.set(share, Decimal());
    }
    if (!boxes.blank(QStringLiteral("id_porosl")) && pick.has(u"OSL_DAV")) {
        // Only the share is taken from the rule; the tax itself is formed by the rule of
        // osl_stopa, which calls formTax.
        const TaxRule rule = TaxRule::fromMemo(boxes.value(QStringLiteral("por_stopa")).number(),
                                               boxes.value(QStringLiteral("sifra_por")).text(),
                                               pick.get(u"OSL_DAV").text());
        boxes.set(share, rule.exemptedShare());
    }
}

void LineRules::priceByContract(RuleBoxes& boxes) const
{
    if (!context_)
        return;
    const LineContext::ContractPrice p =
        context_->contractPrice(TextUtil::trimBlanks(boxes.value(v_.serviceBox).text()),
                                boxes.value(QStringLiteral("kolicina")).number(),
                                TextUtil::trimBlanks(boxes.value(QStringLiteral("sif_mje_t")).text()));
    // An unconverted price is an amount in another currency, so it must not reach the base; the
    // clerk is told and the base stays.
    if (p.unconverted) {
        boxes.tell(unconvertedText(p));
        return;
    }
    // The price becomes the whole base, rounded but not multiplied by the quantity here: 123.456
    // gives 123.46. The cijena box is left alone.
    if (p.price.sign() > 0)
        boxes.set(v_.baseBox, ItemAmounts::contractBaseOf(p.price));
}

void LineRules::formTax(RuleBoxes& boxes) const
{
    // Base 10.10 at rate 25 with share 0 gives 2.525, rounded to 2.53. The total is not touched
    // here; it follows from the iznpor rule.
    boxes.setUnlessPending(QStringLiteral("iznpor"),
                           ItemAmounts::taxOf(boxes.value(v_.baseBox).number(),
                                              boxes.value(QStringLiteral("por_stopa")).number(),
                                              boxes.value(QStringLiteral("osl_stopa")).number()));
}

QString LineRules::unconvertedText(const LineContext::ContractPrice& p)
{
    // The three texts are put in by one arg() call, so a "%2" inside a currency name would not be
    // taken for a placeholder.
    return QStringLiteral("Nema tečaja za %1 na tečajnoj listi banke %2 na dan %3; cijena po ugovoru nije preračunata")
        .arg(TextUtil::trimBlanks(p.currency), TextUtil::trimBlanks(p.bank), p.date.toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace invoices
