/*
 * Checks the book of arrivals, which turns shipment headers and the single shipments under them
 * into one row per received header. takes() picks headers by kind, direction and date; build()
 * applies that choice, joins the singles by header key, counts them by delivery term and
 * forwarder, and sorts the rows. position() and registration() produce fixed-width text for the
 * row, and columns() describes the shape that values() has to match. The static functions are
 * tested on their own first, then together through build().
 */
#include "interchange/registers/ArrivalsBook.h"

#include <gtest/gtest.h>

using interchange::ArrivalsBook;
using interchange::ArrivalsRow;
using interchange::ShipmentHeaderRow;
using interchange::SingleShipmentRow;
using platform::Decimal;

namespace {

const QDate From(2009, 7, 1), To(2009, 7, 31);

ShipmentHeaderRow header(const char* key, const char* kind, const char* direction, QDate date,
                         const char* position = "ZG-01-0001")
{
    ShipmentHeaderRow h;
    h.uqId = QString::fromLatin1(key);
    h.itemId = QString::fromLatin1(kind);
    h.operId = QString::fromLatin1(direction);
    h.datumIzrade = date;
    h.pozicija = QString::fromLatin1(position);
    return h;
}

// The row's fields run header, note, forwarder, term, which is not the order of the parameters.
// All four are strings, so the compiler would not notice two of them swapped.
SingleShipmentRow single(const char* header, const char* term, const char* forwarder, const char* note = "")
{
    return {QString::fromLatin1(header), QString::fromLatin1(note), QString::fromLatin1(forwarder),
            QString::fromLatin1(term)};
}

} // namespace

TEST(ArrivalsBookTest, ReceivedRoadAndSeaHeadersOfThePeriod)
{
    // Both ends of the period belong to it, and blank padding in kind and direction is ignored. A
    // header without a date is left out of any period, and the air kind is refused even when it is
    // received.
    const struct {
        const char* what;
        ShipmentHeaderRow h;
        bool taken;
    } cases[] = {
        {"consolidated received", header("1", "ZBPOS", "ULAZ", {2009, 7, 15}), true},
        {"single received", header("1", "POJPOS", "ULAZ", {2009, 7, 15}), true},
        {"blank-padded", header("1", "ZBPOS     ", "ULAZ ", {2009, 7, 15}), true},
        {"first day", header("1", "ZBPOS", "ULAZ", From), true},
        {"last day", header("1", "ZBPOS", "ULAZ", To), true},
        {"the day after", header("1", "ZBPOS", "ULAZ", To.addDays(1)), false},
        {"the day before", header("1", "ZBPOS", "ULAZ", From.addDays(-1)), false},
        {"consolidated dispatched", header("1", "ZBPOS", "IZLAZ", {2009, 7, 15}), false},
        {"single dispatched", header("1", "POJPOS", "IZLAZ", {2009, 7, 15}), false},
        {"air shipment", header("1", "AWBPOS", "ULAZ", {2009, 7, 15}), false},
        {"no date", header("1", "ZBPOS", "ULAZ", QDate()), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrivalsBook::takes(c.h, From, To), c.taken) << c.what;
    EXPECT_EQ(ArrivalsBook::kinds(), QStringList({"ZBPOS", "POJPOS"}));
    EXPECT_EQ(ArrivalsBook::direction(), QStringLiteral("ULAZ"));
    // The header would be taken in the right order of dates; with start and end exchanged the
    // result is empty, not an error.
    EXPECT_TRUE(ArrivalsBook::build({header("1", "ZBPOS", "ULAZ", {2009, 7, 15})}, {}, To, From).isEmpty());
}

TEST(ArrivalsBookTest, CountsOfTheSingleShipments)
{
    // ddu gathers six terms: FCA, CIF, CIP, CPT, DDP and DDU; EXW and DAF have counters of their
    // own. zuq looks only at how the forwarder code begins, so it counts even under FOB. avio
    // needs a forwarder such as A300 as well as a counted term: A302 with an empty term gives 0.
    // Trailing blanks in the term are ignored, but a leading blank in the forwarder code is not.
    const struct {
        const char* term;
        const char* forwarder;
        int zuq, exw, daf, ddu, avio;
    } cases[] = {
        {"FCA", "A301-LH", 0, 0, 0, 1, 1},
        {"EXW", "ZUQ0001", 1, 1, 0, 0, 0},
        {"DAF", "", 0, 0, 1, 0, 0},
        {"CIF", "A300", 0, 0, 0, 1, 1},
        {"CIP", "X", 0, 0, 0, 1, 0},
        {"CPT", "", 0, 0, 0, 1, 0},
        {"DDP", "", 0, 0, 0, 1, 0},
        {"DDU ", "", 0, 0, 0, 1, 0},
        {"FOB", "ZUQ", 1, 0, 0, 0, 0},      // a term of none of the eight
        {"", "A302", 0, 0, 0, 0, 0},
        {"exw", "zuq", 0, 0, 0, 0, 0},      // exact letters
        {"EXW", " ZUQ", 0, 1, 0, 0, 0},     // the code begins with a blank
    };
    for (const auto& c : cases) {
        // One header and one single per build, so a counter can only be 0 or 1 and shows just what
        // this pair adds.
        const auto rows = ArrivalsBook::build({header("H1", "ZBPOS", "ULAZ", {2009, 7, 15})},
                                              {single("H1", c.term, c.forwarder)}, From, To);
        ASSERT_EQ(rows.size(), 1);
        const ArrivalsRow& r = rows[0];
        EXPECT_EQ(QList<int>({r.zuq, r.exw, r.daf, r.ddu, r.avio}), QList<int>({c.zuq, c.exw, c.daf, c.ddu, c.avio}))
            << c.term << "/" << c.forwarder;
    }
}

TEST(ArrivalsBookTest, PositionAfterTheSecondDash)
{
    // Only the first two dashes separate: "ZG-01-2009-7" keeps the dash in "2009-7", and in "A--B"
    // the two adjacent dashes count as first and second. With fewer than two dashes the whole text
    // is used. The result is then cut or filled to 10 characters.
    const struct {
        const char* position;
        const char* shown;
    } cases[] = {
        {"ZG-01-0001", "0001      "},
        {"ZG-01-ABCDEFGHIJKLM", "ABCDEFGHIJ"},
        {"ZG-01-2009-7", "2009-7    "},
        {"A--B", "B         "},
        {"ZG-0001", "ZG-0001   "},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
        {"", "          "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrivalsBook::position(QString::fromLatin1(c.position)), QString::fromLatin1(c.shown)) << c.position;
}

TEST(ArrivalsBookTest, RegistrationTruckSlashTrailer)
{
    // Both parts are trimmed at the ends, but the blank inside "ZG 1" stays. The slash is written
    // even when a part is missing, so the side it stands on tells truck from trailer. The joined
    // text is cut to 21: 12 characters of truck, the slash and 8 of trailer.
    const struct {
        const char* truck;
        const char* trailer;
        const char* shown;
    } cases[] = {
        {"ZG-123-AB", "ZG-456", "ZG-123-AB/ZG-456"},
        {" ZG 1 ", "  ", "ZG 1/"},
        {"", "ZG 2", "/ZG 2"},
        {"", "", "/"},
        {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "ABCDEFGHIJKL/MNOPQRST"},
    };
    // leftJustified() fills here but does not cut, so the last expected value has to be written
    // out at exactly 21 characters.
    for (const auto& c : cases)
        EXPECT_EQ(ArrivalsBook::registration(QString::fromLatin1(c.truck), QString::fromLatin1(c.trailer)),
                  QString::fromLatin1(c.shown).leftJustified(21, u' '))
            << c.truck << "/" << c.trailer;
}

TEST(ArrivalsBookTest, OneLinePerHeaderInOrder)
{
    ShipmentHeaderRow a = header("A", "ZBPOS", "ULAZ", {2009, 7, 20}, "ZG-09-0002");
    a.inospedId = QStringLiteral("ZUQ0001");
    a.inospedTx = QStringLiteral("NAZIV=Zuq Spedition\r\nSJEDMJE=Wien");
    a.voziloRegbr = QStringLiteral("W-1234");
    a.ciPrKontbr = QStringLiteral("01000/IM4/  1234/2009");
    a.pristigloBrutto = Decimal::fromScaled(123450, 2);
    a.sklbrutto = Decimal::fromScaled(120000, 2);
    a.pristigloKoleta = Decimal(17);
    a.pristigloPosiljki = Decimal(3);
    const ShipmentHeaderRow b = header("B", "POJPOS", "ULAZ", {2009, 7, 20}, "ZG-09-0001");
    const ShipmentHeaderRow c = header("C", "ZBPOS", "ULAZ", {2009, 7, 2}, "ZG-09-0009");
    const ShipmentHeaderRow d = header("D", "ZBPOS", "ULAZ", {2009, 7, 20}, "ZG-09-0001");  // same date and position
    const ShipmentHeaderRow out = header("X", "ZBPOS", "IZLAZ", {2009, 7, 20});
    // The singles of A are not adjacent, so they must be matched by key and not by their place in
    // the list. The one for X belongs to a dispatched header and the one without a key to none;
    // neither may add a row or a count.
    const QList<SingleShipmentRow> singles = {
        single("A", "EXW", "ZUQ0002", "prva"), single("X", "EXW", "ZUQ0003", "otpremljena"),
        single("A", "FCA", "A3011", "druga"),  single("", "EXW", "", "bez zbirne"),
        single("B", "DAF", "", ""),
    };
    const auto rows = ArrivalsBook::build({a, b, out, c, d}, singles, From, To);
    QStringList keys;
    for (const auto& r : rows)
        keys << r.uqId;
    // C has the earliest date. The other three share 20 July, where position 0001 comes before
    // 0002, so A is last; B and D have the same position too and are settled by key.
    EXPECT_EQ(keys, QStringList({"C", "B", "D", "A"}));  // date, position, key

    const ArrivalsRow& ra = rows[3];
    EXPECT_EQ(ra.pozicija, QStringLiteral("0002      "));
    EXPECT_EQ(ra.inospedId, QStringLiteral("ZUQ0001"));
    EXPECT_EQ(ra.posiljatelj, QStringLiteral("NAZIV=Zuq Spedition\r\nSJEDMJE=Wien").leftJustified(240, u' '));
    EXPECT_EQ(ra.napomena, QStringLiteral("druga").leftJustified(240, u' '));   // the last single read
    EXPECT_EQ(ra.registracija, QStringLiteral("W-1234/").leftJustified(21, u' '));
    EXPECT_EQ(ra.ciPrKontbr, QStringLiteral("01000/IM4/  1234/2009"));
    EXPECT_EQ(ra.pristigloBrutto, Decimal::fromScaled(123450, 2));
    EXPECT_EQ(ra.pristigloKoleta, Decimal(17));
    // Counters add up over the singles: EXW with ZUQ0002 gives zuq and exw, FCA with A3011 gives
    // ddu and avio. The header's own forwarder ZUQ0001 is not counted, or zuq would be 2.
    EXPECT_EQ(QList<int>({ra.zuq, ra.exw, ra.daf, ra.ddu, ra.avio}), QList<int>({1, 1, 0, 1, 1}));
    EXPECT_EQ(rows[1].napomena, QString(240, u' '));   // a single shipment without a note
    EXPECT_EQ(rows[1].daf, 1);
    // An empty note means there was no single shipment, while 240 blanks mean one was read whose
    // note was empty.
    EXPECT_EQ(rows[0].napomena, QString());            // no single shipment at all
    EXPECT_EQ(QList<int>({rows[0].zuq, rows[0].exw, rows[0].daf, rows[0].ddu, rows[0].avio}), QList<int>(5, 0));
}

TEST(ArrivalsBookTest, OneColumnShapeForEveryRow)
{
    const auto columns = ArrivalsBook::columns();
    QStringList names;
    for (const auto& f : columns)
        names << f.name;
    EXPECT_EQ(names, QStringList({"uq_id", "datum_izrade", "pozicija", "inosped_id", "posiljatelj", "napomena",
                                  "registracija", "ci_pr_kontbr", "pristiglo_brutto", "sklbrutto",
                                  "pristiglo_koleta", "pristiglo_posiljki", "zuq", "exw", "daf", "ddu", "avio"}));
    // Apart from the date the row keeps its defaults, so a field nobody filled must still yield a
    // value of its column's type. Values are matched to columns by index, so both lists have to be
    // changed together.
    ArrivalsRow r;
    r.datumIzrade = QDate(2009, 7, 1);
    const auto values = r.values();
    ASSERT_EQ(values.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool text = columns[i].type == platform::FieldType::Character;
        const bool number = columns[i].type == platform::FieldType::Numeric;
        EXPECT_EQ(values[i].isText(), text) << columns[i].name.toStdString();
        EXPECT_EQ(values[i].isNumber(), number) << columns[i].name.toStdString();
        EXPECT_EQ(values[i].isDate(), columns[i].type == platform::FieldType::Date) << columns[i].name.toStdString();
    }
}
