/*
 * Checks contract pricing on values built in memory, without a database. Formula texts are first
 * tried alone: markers are replaced by input names, then the result is evaluated as a rule or as a
 * price. Next comes the choice of one contract for a customer, country and service. The last tests
 * run a whole matrix: the service and column rules give a zone, the row rules a row, their
 * crossing the cell, and the row's formula the price. The inputs object carries data both ways,
 * since pricing writes weight, cell, price and currency back into it.
 */
#include "masterdata/ContractPricer.h"

#include "tests/masterdata/MasterDataFixture.h"

using namespace masterdata;
using mdtest::dec;
using platform::Decimal;

namespace {

// An empty customer makes the contract a general one, and an empty country list makes it fit every
// country. The currency is the same for each contract, so a test can tell that pricing copied it
// into the inputs.
ContractHeader contract(const char* ozn, const char* customer, const char* countries)
{
    ContractHeader h;
    h.uq_id = QStringLiteral("ID-") + QString::fromLatin1(ozn);
    h.ozn_ugo = QString::fromLatin1(ozn);
    h.id_kupca = QString::fromLatin1(customer);
    h.cdrzlist = QString::fromLatin1(countries);
    h.nid_val = QStringLiteral("978");
    h.cid_val = QStringLiteral("EUR");
    return h;
}

ContractCandidate candidate(const char* ozn, const char* customer, const char* countries,
                            const QStringList& services = {QStringLiteral("PRIJEVOZ")})
{
    return {contract(ozn, customer, countries), services};
}

// The amounts fill the zones from the left, so the first is the cell of zone 01 and the third that
// of zone 03. The index is not checked against the size of iznos, so a list must not be longer
// than that.
TariffRow row(const char* rule, const char* formula, std::initializer_list<const char*> amounts)
{
    TariffRow r;
    r.rule = ContractFormula(QString::fromUtf8(rule));
    r.formula = ContractFormula(QString::fromUtf8(formula));
    int z = 0;
    for (const char* a : amounts)
        r.iznos[size_t(z++)] = dec(a);
    return r;
}

// The index is the zone's number as text and selects the amount in a row. It does not depend on
// where the column stands in the item.
ZoneColumn column(const char* index, const char* service, const char* rule)
{
    return {QString::fromLatin1(index), QString::fromLatin1(service), ContractFormula(QString::fromUtf8(rule))};
}

} // namespace

TEST(ContractFormula, MarkersBecomeTheNamesOfTheirInputs)
{
    struct Case {
        const char* text;
        const char* substituted;
    };
    // Letter case is ignored inside a marker, but blanks are not: "# KG#" is unknown. One unknown
    // or unclosed marker turns the whole text into #ERROR#, not just its own place. A # inside a
    // quoted text counts as a marker too, hence the error for '#1'. Text without # passes
    // unchanged.
    const QList<Case> cases = {
        {"#KG# <= 100", "nObrKg <= 100"},
        {"#kg# > 0 AND #Kg# < 5", "nObrKg > 0 AND nObrKg < 5"},
        {"#IZNOS# * #KG# / 100", "nCellValue * nObrKg / 100"},
        {"#IZN# + #VR# + #VRIJEDNOST#", "nCellValue + nFakVriRobeIzn + nFakVriRobeIzn"},
        {"#PB# = '10' AND #DRZ# = '191'", "cInPB = '10' AND cInDRZ = '191'"},
        {"#BTO#+#OBRKG#+#KOLETA#+#KOL#+#KOLICINA#", "nInBto+nInObrKg+nInBrKol+nInKolicina+nInKolicina"},
        {"#VAL# = #VALUTA# AND #MJ# = #MJERA#", "cFakVriRobeVal = cFakVriRobeVal AND cInMjera = cInMjera"},
        {"#DAN# + #TJEDAN# + #TJ#", "nDan + nTjedan + nTjedan"},
        {".T.", ".T."},
        {"", ""},
        {"#KG", "#ERROR#"},
        {"#KG# > 1 AND #", "#ERROR#"},
        {"#TEZINA# > 1", "#ERROR#"},
        {"# KG# > 1", "#ERROR#"},
        {"#PB# = '#1'", "#ERROR#"},
        {"PB:10000-20000", "PB:10000-20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ContractFormula::parseformula(QString::fromUtf8(c.text)), QString::fromUtf8(c.substituted));
    }
    // A single marker is converted here, with its # signs. Blanks around it are dropped, unlike
    // blanks inside it.
    EXPECT_EQ(ContractFormula::convertstring(QStringLiteral("#kolicina#")), QStringLiteral("nInKolicina"));
    EXPECT_EQ(ContractFormula::convertstring(QStringLiteral(" #PB# ")), QStringLiteral("cInPB"));
    EXPECT_EQ(ContractFormula::convertstring(QStringLiteral("#")), QStringLiteral("#ERROR#"));
}

TEST(ContractFormula, RulesHoldOnlyWhenTheyEvaluateToTrue)
{
    ContractInputs in;
    in.nObrKg = dec("90");
    in.cInPB = QStringLiteral("10000");
    in.cInDRZ = QStringLiteral("191");
    // A rule that does not hold may be silent or reported, so both are expected separately. In no
    // case here does a rule hold and report an error at once.
    struct Case {
        const char* text;
        bool holds;
        bool reported;
    };
    // The text comparison goes only as far as the right-hand text: '10000' = '10' holds because
    // the first two characters agree. That is how a postcode is tested for its region.
    const QList<Case> cases = {
        {"#KG# <= 100", true, false},
        {"#kg# > 100", false, false},
        {"#PB# = '10' AND #DRZ# = '191'", true, false},    // texts compare by their beginning
        {"#PB# >= '20' AND #PB# < '30'", false, false},
        {".T.", true, false},
        {"", false, false},                                 // empty: not evaluated
        {"   ", false, false},
        {"#KG# > 1 AND #", false, false},                   // substitution fails: not evaluated
        {"#TEZINA# > 1", false, false},
        {"#KG#", false, false},                             // a number, not true or false
        {"PB:10000-20000", false, true},                    // the shorthand is no expression
        {"#KG# = 'x'", false, true},                        // kinds mixed
        {"#DAN# = 1", false, true},                         // a name without a value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new list for each case, so that a report cannot be counted for a later one.
        QStringList errors;
        EXPECT_EQ(ContractFormula(QString::fromUtf8(c.text)).matches(in, &errors), c.holds);
        EXPECT_EQ(!errors.isEmpty(), c.reported) << errors.join(u'|').toStdString();
    }
    // A price formula is stricter than a rule: empty text is silent in matches but reported by
    // value, because a matched row without a formula leaves a line without a price.
    QStringList errors;
    EXPECT_EQ(ContractFormula(QString()).value(in, &errors), std::nullopt);
    EXPECT_EQ(errors.size(), 1) << "an empty price formula is reported";
    // Emptied so that the check at the end covers the three calls that follow. A failed
    // substitution and a text result both give no value, and neither is reported.
    errors.clear();
    EXPECT_EQ(ContractFormula(QStringLiteral("#KG# * 2")).value(in, &errors), dec("180"));
    EXPECT_EQ(ContractFormula(QStringLiteral("#")).value(in, &errors), std::nullopt);
    EXPECT_EQ(ContractFormula(QStringLiteral("#PB#")).value(in, &errors), std::nullopt) << "no number";
    EXPECT_TRUE(errors.isEmpty());
}

// The attempts run in a fixed order: own contract naming the country, general contract naming it,
// own contract for every country, general contract for every country. For C and 191, A lists only
// 040, so the general G wins although B is C's own. Candidates without a column for the service
// are left out of each attempt.
TEST(ContractPricer, TheContractOfTheCustomerAndCountry)
{
    // customer C: A for 040, B for every country; general G for 191
    const QList<ContractCandidate> all = {
        candidate("A", "C", "040"),
        candidate("G", "", "191, 705"),
        candidate("B", "C", ""),
        candidate("X", "C", "040", {QStringLiteral("CARINJENJE")}),
        candidate("L", "C", "Aut"),
    };
    // GG has a blank country list instead of an empty one, and both mean every country. Without B,
    // country 380 falls through to this last attempt.
    const QList<ContractCandidate> withoutB = {all[0], all[1], candidate("GG", "", " "), all[3]};
    const QList<ContractCandidate> onlyAandG = {all[0], all[1]};
    struct Case {
        const char* name;
        const QList<ContractCandidate>* contracts;
        const char* customer;
        const char* country;
        const char* service;
        const char* chosen;
    };
    const QList<Case> cases = {
        {"own contract for the country", &all, "C", "040", "PRIJEVOZ", "A"},
        {"a general one for the country before the own for every country", &all, "C", "191", "PRIJEVOZ", "G"},
        {"own for every country", &all, "C", "705X", "PRIJEVOZ", "B"},
        {"general for every country without B", &withoutB, "C", "380", "PRIJEVOZ", "GG"},
        {"none", &onlyAandG, "C", "380", "PRIJEVOZ", ""},
        {"empty country: only lists for every country", &all, "C", "", "PRIJEVOZ", "B"},
        {"blank customer: only general contracts", &all, "", "040", "PRIJEVOZ", ""},
        {"blank customer, a country of G", &all, "  ", "705", "PRIJEVOZ", "G"},
        {"a part of a code is no code", &all, "C", "04", "PRIJEVOZ", "B"},
        {"letter case ignored", &all, "C", "aut", "PRIJEVOZ", "L"},
        {"only contracts with a column for the service", &all, "C", "040", "CARINJENJE", "X"},
        {"trailing blanks of the keys", &all, "C   ", "040", "PRIJEVOZ   ", "A"},
        {"a blank service finds none", &all, "C", "040", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto i = ContractPricer::chooseContract(*c.contracts, QString::fromLatin1(c.customer),
                                                      QString::fromLatin1(c.country), QString::fromLatin1(c.service));
        // The result is an index into the list that was passed, or nothing. Nothing becomes a null
        // QString, which Qt compares equal to the empty text expected for "none".
        EXPECT_EQ(i ? (*c.contracts)[*i].header.ozn_ugo : QString(), QString::fromLatin1(c.chosen));
    }
    // a contract without a number is never chosen: no line could name it
    const QList<ContractCandidate> blank = {candidate("", "C", "040"), candidate("N", "C", "040")};
    // Index 1 is N. The entry before it fits customer, country and service just as well, so only
    // its blank number rules it out.
    EXPECT_EQ(*ContractPricer::chooseContract(blank, QStringLiteral("C"), QStringLiteral("040"), QStringLiteral("PRIJEVOZ")), 1);
    // two contracts fit one attempt: the first stored
    const QList<ContractCandidate> twins = {candidate("T1", "C", "040"), candidate("T2", "C", "040")};
    EXPECT_EQ(*ContractPricer::chooseContract(twins, QStringLiteral("C"), QStringLiteral("040"), QStringLiteral("PRIJEVOZ")), 0);
    // Blanks, tabs, commas and semicolons all separate codes, and a run of them yields no empty
    // entry. Codes come out in upper case, in the order written.
    EXPECT_EQ(ContractPricer::countryCodes(QStringLiteral(" 040,191;705  aut\t380,,")),
              (QStringList{"040", "191", "705", "AUT", "380"}));
}

TEST(ContractPricer, ZoneRowCellAndPrice)
{
    // item 1 prices PRIJEVOZ in zone 01 from 040, zone 03 from elsewhere; item 2 has a
    // column for the same service that holds for 705 only
    ContractMatrix m;
    m.header = contract("U-1", "C", "");
    // Kilograms per Lm and per unit of volume. With 2 Lm, volume 1 and 100 kg gross the terms are
    // 600, 250 and 100, so 600 is charged and the second row gives 12 * 600 / 100 = 72.
    m.header.lademkg = dec("300");
    m.header.volkg = dec("250");
    ContractItem first;
    // Zone 03 stands before zone 02 on purpose: country 380 must get the third amount, 7, and not
    // the second. Country 705 fits neither PRIJEVOZ column here, which sends the search on to the
    // second item.
    first.columns = {column("01", "PRIJEVOZ", "#DRZ# = '040'"), column("03", "PRIJEVOZ", "#DRZ# <> '040' AND #DRZ# <> '705'"),
                     column("02", "CARINJENJE", ".T.")};
    // Rows are tried from the top and the first that holds is taken, so 90 kg stops at the first
    // although the second would hold too. The last row's empty rule never holds, so its 999 must
    // not appear as a price for 1200 kg.
    first.rows = {row("#KG# <= 100", "#IZNOS#", {"55", "1", "7"}),
                  row("#KG# <= 1000", "#IZNOS# * #KG# / 100", {"12", "2", "8"}),
                  row("", "#IZNOS#", {"999", "999", "999"})};
    ContractItem second;
    second.columns = {column("01", "PRIJEVOZ", "#DRZ# = '705'"), column("02", "CARINJENJE", "#")};
    // For 705 the column of this item holds, and only this item's rows are then searched. None
    // holds, so the price is 0; the rows of the first item are not used instead.
    second.rows = {row(".F.", "#IZNOS#", {"5"})};
    m.items = {first, second};
    // as a new item comes: every rule empty
    ContractMatrix empty;
    empty.header = m.header;
    ContractItem blank;
    for (const char* zone : {"01", "02"})
        blank.columns << column(zone, "PRIJEVOZ", "");
    // The second row's empty formula would be reported if it were evaluated, so the empty error
    // list also shows that no row is reached.
    blank.rows = {row("", "#IZNOS#", {"9", "9"}), row("", "", {"9", "9"})};
    empty.items = {blank};

    struct Case {
        const char* name;
        const ContractMatrix* contract;
        const char* service;
        const char* country;
        const char* bto;
        const char* lm;
        const char* vol;
        const char* obrkg;
        const char* kg;
        const char* cell;    // nCellValue afterwards
        const char* price;
    };
    const QList<Case> cases = {
        {"90 kg in zone 01", &m, "PRIJEVOZ", "040", "90", "0", "0", "0", "90", "55", "55"},
        {"120 kg takes the next row", &m, "PRIJEVOZ", "040", "120", "0", "0", "0", "120", "12", "14.4"},
        {"no row holds for 1200 kg", &m, "PRIJEVOZ", "040", "1200", "0", "0", "0", "1200", "12", "0"},
        {"another zone", &m, "PRIJEVOZ", "380", "50", "0", "0", "0", "50", "7", "7"},
        {"the chargeable weight: the greatest term", &m, "PRIJEVOZ", "040", "100", "2", "1", "0", "600", "12", "72"},
        {"the entered chargeable weight", &m, "PRIJEVOZ", "040", "10", "0", "0", "95", "95", "55", "55"},
        {"the first column that holds gives the rows", &m, "PRIJEVOZ", "705", "50", "0", "0", "0", "50", "55", "0"},
        {"a column of another service", &m, "CARINJENJE", "040", "50", "0", "0", "0", "50", "1", "1"},
        {"no column for the service", &m, "SKLADISTE", "040", "50", "0", "0", "0", "50", "1", "0"},
        {"no contract: the weight without factors", nullptr, "PRIJEVOZ", "040", "100", "2", "1", "150", "150", "1", "0"},
        {"all rules empty", &empty, "PRIJEVOZ", "040", "50", "0", "0", "0", "50", "1", "0"},
    };
    // One object serves all cases, and nCellValue carries over when no cell is matched. The 12
    // expected at 1200 kg is left from the 120 kg case, so moving or inserting a case can change
    // the expected cells after it.
    ContractInputs in;
    in.nCellValue = dec("55");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in.sif_sta = QString::fromLatin1(c.service);
        in.cInDRZ = QString::fromLatin1(c.country);
        in.nInBto = dec(c.bto);
        in.nInLm = dec(c.lm);
        in.nInVol = dec(c.vol);
        in.nInObrKg = dec(c.obrkg);
        // Set anew before each call because pricing overwrites it with the contract's currency.
        // Otherwise the case without a contract would find 978 from the case before.
        in.nid_val = QStringLiteral("prije");
        QStringList errors;
        const Decimal p = ContractPricer::price(c.contract, in, &errors);
        EXPECT_EQ(p, dec(c.price)) << p.toString().toStdString();
        EXPECT_EQ(in.nPrice, p);
        EXPECT_EQ(in.nObrKg, dec(c.kg));
        EXPECT_EQ(in.nCellValue, dec(c.cell)) << "set only when a cell is matched";
        EXPECT_EQ(in.nid_val, c.contract ? QStringLiteral("978") : QStringLiteral("prije"));
        // Finding no contract, column or row is an ordinary result with price 0, not an error.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

TEST(ContractPricer, FaultyFormulasPriceNothingAndAreReported)
{
    ContractMatrix m;
    m.header = contract("U-2", "", "");
    ContractItem item;
    item.columns = {column("01", "A", "#DRZ# = 1"), column("02", "A", ".T."), column("03", "B", ".T."),
                    column("11", "C", ".T."), column("04", "D", ".T.")};
    item.rows = {row("#TEZINA# > 0", "#IZNOS#", {"1", "2", "3", "4"}), row("PB:10-20", "#IZNOS#", {"5", "6", "7", "8"}),
                 row(".T.", "", {"9", "10", "11", "12"})};
    m.items = {item};
    // Shared by the three services, so nCellValue keeps the last cell matched. A leaves 10 there,
    // from zone 02 of the third row, and D must replace it.
    ContractInputs in;
    in.cInDRZ = QStringLiteral("040");
    struct Case {
        const char* service;
        const char* price;
        int reported;
    };
    // A: the first column mixes kinds (reported), the second holds; row 1 fails its
    // substitution (silent), row 2 is no expression (reported), row 3's empty
    // formula is reported and prices 0. C: zone 11 is no cell. D: zone 04.
    const QList<Case> cases = {{"A", "0", 3}, {"C", "0", 1}, {"D", "0", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        in.sif_sta = QString::fromLatin1(c.service);
        QStringList errors;
        EXPECT_EQ(ContractPricer::price(&m, in, &errors), dec(c.price));
        EXPECT_EQ(errors.size(), c.reported) << errors.join(u'|').toStdString();
    }
    // The cell is stored before the row's formula is evaluated. It is therefore new even though
    // the empty formula failed and the price is 0.
    EXPECT_EQ(in.nCellValue, dec("12")) << "zone 04 of the third row was matched";
}
