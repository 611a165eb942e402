// The register runs through the engine into their cursors, and the two books
// printed to PDF through the report engine.

#include "interchange/registers/ArrivalsReader.h"
#include "interchange/registers/IssuedInvoicesReader.h"
#include "tests/interchange/registers/RegisterFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;
using ictest::addRow;
using ictest::dec;

namespace {

// The rows of a cursor: its columns' values as text, trimmed, joined by "|".
QStringList rowsOf(platform::Cursor& c, const QStringList& columns)
{
    QStringList out;
    // The cursor is put on its first row here, wherever a run or a print left it, and stands past
    // its last row afterwards.
    for (c.goTop(); !c.eof(); c.skip()) {
        QStringList values;
        for (const QString& col : columns) {
            const platform::Value v = c.value(col);
            // Numbers lose their trailing zeros and dates become ISO text, so the expected strings
            // do not depend on a field's decimals: 0.50 reads as 0.5.
            values << (v.isNumber() ? v.number().normalized().toString() : v.isDate() ? v.date().toString(Qt::ISODate) : v.text().trimmed());
        }
        out << values.join(u'|');
    }
    return out;
}

// Gives each test its own database with the configuration rows, a data session over it and the
// period of March 2024. The database is declared before the session, because the session is built
// from it and must be destroyed first.
class RegisterReadersTest : public ::testing::Test {
protected:
    RegisterReadersTest() : s(tdb.db()) { shiptest::applyConfigRows(tdb.db()); }

    testsupport::TestDatabase tdb;
    platform::DataSession s;
    const QDate from{2024, 3, 1}, to{2024, 3, 31};
};

} // namespace

// Takes one cursor through its states in order: empty after createCursor, filled by a run, emptied
// by a reversed period, and filled again for the print.
TEST_F(RegisterReadersTest, ArrivalsBookOfThePeriodPrinted)
{
    ictest::addArrivals(tdb.db());

    // the empty book of the window's opening has a run's columns
    QString error;
    ASSERT_TRUE(ArrivalsReader::createCursor(s, &error)) << error.toStdString();
    platform::Cursor& c = *s.cursor(u"knjprisp");
    // The field list is copied before the run, so that it can be compared with what the run leaves
    // behind.
    const QList<platform::FieldDef> opening = c.def().fields;
    EXPECT_TRUE(rowsOf(c, {"uq_id"}).isEmpty());
    ASSERT_TRUE(ArrivalsReader::run(s, from, to, &error)) << error.toStdString();
    // A run fills the cursor that exists instead of putting another in its place; the reference c,
    // used in all later checks, relies on that.
    ASSERT_EQ(s.cursor(u"knjprisp"), &c);
    EXPECT_EQ(c.def().fields.size(), opening.size());
    // The first header has three single shipments, noted prva, druga and treća, and shows the last
    // note. The second has no plates, so only the slash between them remains.
    EXPECT_EQ(rowsOf(c, {"datum_izrade", "pozicija", "registracija", "napomena", "pristiglo_brutto", "zuq", "exw", "daf", "ddu", "avio"})
                  .join(u'\n').toStdString(),
              "2024-03-05|0012|ZG-1234-AB/ZG-55-P|treća|1500.25|1|1|0|1|1\n2024-03-31|PJ-7|/||0.5|0|0|1|0|0");
    // a start after the end: nothing
    ASSERT_TRUE(ArrivalsReader::run(s, to, from));
    EXPECT_TRUE(rowsOf(c, {"uq_id"}).isEmpty());

    // The skip ends the test at once, so it stands after the checks that need no PDF.
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The reversed period has just emptied the cursor, and the print shows what the cursor holds,
    // so the run is repeated.
    ASSERT_TRUE(ArrivalsReader::run(s, from, to));
    const QString text = shiptest::printedText(s, QStringLiteral("ZBIRKNJPRISP"), &error).simplified();
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    // The total line adds both headers: 1.500,25 + 0,50 = 1.500,75, and the daf column is 0 + 1 =
    // 1.
    for (const char* want : {"Knjiga prispjeća", "05.03.2024 0012 Alpen Spedition GmbH ZG-1234-AB/ZG-55-P HR-K-2024-1 "
                             "1.500,25 1.400,00 12 3 1 1 0 1 1", "31.03.2024 PJ-7 / 0,50 0,00 0 0 0 0 1 0 0",
                             "Ukupno pošiljki: 2 1.500,75 1.400,00 12 3 1 1 1 1 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// Checks the rows of several runs first and the printed book after them. The criteria are reset
// between the runs, as boxes left set would carry over.
TEST_F(RegisterReadersTest, IssuedInvoicesBookByCurrencyPrinted)
{
    platform::Database& db = tdb.db();
    // Needed for the column oslpdvizv: the dollar invoices below name the exemption IZV. The euro
    // ones name none and land in stopanula.
    addRow(db, "osl_dav", {{"sifra", "IZV"}, {"knjfaktpoz", 2}});
    using ictest::addInvoice;
    addInvoice(db, "SPEDFAKT", 1, "1-24", QDate(2024, 3, 2), "191", "kn", "100", "25", 25);
    addInvoice(db, "SPEDODO", -1, "ODO-1", QDate(2024, 3, 3), "191", "kn", "40", "10", 25);
    // 0.10, 0.20 and 0.30 show whether sums are exact: in binary floating point they add up to
    // slightly more than 0.6.
    for (int i = 1; i <= 3; ++i)
        addInvoice(db, "SDEVFAKT", 1, qPrintable(QStringLiteral("U-%1").arg(i)), QDate(2024, 3, 3 + i), "840", "USD",
                   i == 1 ? "0.10" : i == 2 ? "0.20" : "0.30", "0", 0, "IZV");
    // Forty invoices of one day, enough to carry their currency over a page break. The numbers are
    // padded to E-01 ... E-40, so that order as text and order by number agree.
    for (int i = 1; i <= 40; ++i)
        addInvoice(db, "SDEVFAKT", 1, qPrintable(QStringLiteral("E-%1").arg(i, 2, 10, QChar(u'0'))), QDate(2024, 3, 10),
                   "978", "EUR", "1", "0", 0);
    addInvoice(db, "SPEDFAKT", 1, "DRUGA-1", QDate(2024, 3, 2), "191", "kn", "7", "0", 0, "", QStringLiteral("ZZZZ000001"));

    QString error;
    ASSERT_TRUE(IssuedInvoicesReader::createCursor(s, &error)) << error.toStdString();
    platform::Cursor& c = *s.cursor(u"knjizdfakt");
    IssuedInvoicesBook::Criteria criteria;
    criteria.from = from;
    criteria.to = to;
    ASSERT_TRUE(IssuedInvoicesReader::run(s, criteria, &error)) << error.toStdString();
    QStringList rows = rowsOf(c, {"ozn_dok", "nid_val", "iznos", "oslpdvizv", "stopanula", "osnovica", "iznpor", "period_do"});
    // 2 in kuna, 3 in dollars and 40 in euro; the invoice with the foreign key is not among them.
    ASSERT_EQ(rows.size(), 45);
    EXPECT_EQ(rows.mid(0, 5).join(u'\n').toStdString(),
              "1-24|191|125|0|0|100|25|2024-03-31\nODO-1|191|-50|0|0|-40|-10|2024-03-31\n"
              "U-1|840|0.1|0.1|0|0|0|2024-03-31\nU-2|840|0.2|0.2|0|0|0|2024-03-31\nU-3|840|0.3|0.3|0|0|0|2024-03-31");
    EXPECT_EQ(rows.last(), QStringLiteral("E-40|978|1|0|1|0|0|2024-03-31"));
    // every branch: the other database's invoice too; kinds narrow the list
    criteria.allBranches = true;
    ASSERT_TRUE(IssuedInvoicesReader::run(s, criteria));
    // The same 45 and DRUGA-1.
    EXPECT_EQ(rowsOf(c, {"ozn_dok"}).size(), 46);
    criteria.other = true;
    ASSERT_TRUE(IssuedInvoicesReader::run(s, criteria));
    // From the 46 only ODO-1 goes; the SDEVFAKT invoices in dollars and euro count as the "other"
    // kind and stay.
    EXPECT_EQ(rowsOf(c, {"ozn_dok"}).size(), 45) << "the credit note goes with a kind ticked";
    // Clears the branch and kind boxes along with the dates, so the empty list below comes from
    // the reversed period alone.
    criteria = {};
    criteria.from = to;
    criteria.to = from;
    ASSERT_TRUE(IssuedInvoicesReader::run(s, criteria));
    EXPECT_TRUE(rowsOf(c, {"ozn_dok"}).isEmpty());

    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // before a run the book prints empty
    ASSERT_TRUE(IssuedInvoicesReader::createCursor(s));
    // Creating the cursor anew has dropped the rows of the last run, and an empty book still
    // prints its title and a count of 0.
    QString text = shiptest::printedText(s, QStringLiteral("KNJIZDFAKT"), &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Knjiga izdanih računa")));
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Ukupno računa: 0"))) << text.toStdString();

    criteria = {};
    criteria.from = from;
    criteria.to = to;
    ASSERT_TRUE(IssuedInvoicesReader::run(s, criteria));
    text = shiptest::printedText(s, QStringLiteral("KNJIZDFAKT"), &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    for (const char* want : {"Razdoblje: 01.03.2024 - 31.03.2024", "Valuta: 191 kn", "Sava Uvoz d.o.o.", "12345678901",
                             "ODO-1 Sava Uvoz d.o.o. -50,00 0,00 0,00 0,00 0,00 0,00 0,00 -40,00 -10,00",
                             "Valuta: 840 USD", "Ukupno računa: 45"})
        EXPECT_TRUE(text.simplified().contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Finds the first line that begins with the given text, ignoring the indent of the page. It
    // looks in text as it stands at the call, and gives an empty string when nothing matches,
    // which fails the comparison.
    auto lineWith = [&](const QString& start) {
        for (const QString& l : text.split(u'\n'))
            if (l.trimmed().startsWith(start))
                return l.simplified();
        return QString();
    };
    // the sums of each currency, exact: 0,10 + 0,20 + 0,30 in both columns they stand in
    EXPECT_EQ(lineWith(QStringLiteral("Ukupno 840 USD:")), QStringLiteral("Ukupno 840 USD: 0,60 0,00 0,60 0,00 0,00 0,00 0,00 0,00 0,00"));
    // The credit note is taken off in each column: 125 - 50 = 75, 100 - 40 = 60 and 25 - 10 = 15.
    EXPECT_EQ(lineWith(QStringLiteral("Ukupno 191 kn:")), QStringLiteral("Ukupno 191 kn: 75,00 0,00 0,00 0,00 0,00 0,00 0,00 60,00 15,00"));
    // Forty times 1 euro, standing in the total and in the zero rate column.
    EXPECT_EQ(lineWith(QStringLiteral("Ukupno 978 EUR:")), QStringLiteral("Ukupno 978 EUR: 40,00 0,00 0,00 0,00 0,00 0,00 40,00 0,00 0,00"));
    // the euro invoices run over a page, its header again on top of the next
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // pdftotext ends each page with a form feed; the empty piece after the last one is dropped, so
    // that pages.last() is a real page.
    ASSERT_GE(pages.size(), 2);
    int withEuro = 0;
    for (const QString& page : pages)
        if (page.contains(QStringLiteral("E-")) && page.contains(QStringLiteral("Valuta: 978 EUR")))
            ++withEuro;
    // A page counts only when it has both euro invoices and the euro heading, so two such pages
    // prove that the heading was repeated.
    EXPECT_GE(withEuro, 2) << text.toStdString();
    // The repeated heading must be that of the group which goes on, not one of a currency finished
    // earlier.
    EXPECT_FALSE(pages.last().contains(QStringLiteral("Valuta: 840 USD")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Valuta: 978 EUR")));
}
