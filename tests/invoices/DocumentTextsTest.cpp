/*
 * Checks two kinds of text over tables of cases: the list of print forms chosen by a position, and
 * the address lines built from a picked directory record. The address cases pass through two
 * units. PartyRules::nadText packs the record into one string and AddressText reads that string
 * back, so a change of the packed format has to be made on both sides.
 */
#include "invoices/AddressText.h"
#include "invoices/PartyRules.h"
#include "invoices/PrintFormList.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::AddressText;
using invoices::PartyRules;
using invoices::PrintFormList;
using invoicestest::record;
using platform::Value;

namespace {

// The first character after leading blanks decides: 3 and 4 give the AVIO form, 7 the BROD form,
// and "A7" changes nothing because its 7 is not first.
TEST(PrintFormList, TheForeignInvoicesFormFollowsThePosition)
{
    const QString list = QStringLiteral("SDEVFAKT;SPECDEVFAKT");
    struct { const char* position; const char* list; } cases[] = {
        {"4-0001", "SDEVFAKTAVIO;SPECDEVFAKT"},
        {"3-0001", "SDEVFAKTAVIO;SPECDEVFAKT"},
        {"   7-0001", "SDEVFAKTBROD;SPECDEVFAKT"},
        {"1-0001", "SDEVFAKT;SPECDEVFAKT"},
        {"A7", "SDEVFAKT;SPECDEVFAKT"},
        {"", "SDEVFAKT;SPECDEVFAKT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintFormList::forPosition(list, QString::fromLatin1(c.position)), QString::fromLatin1(c.list)) << c.position;
    // A list without SDEVFAKT comes back as it was, even for a position starting with 7.
    EXPECT_EQ(PrintFormList::forPosition(QStringLiteral("SPECDEVFAKT"), QStringLiteral("7")), QStringLiteral("SPECDEVFAKT"));
}

QString nad(std::initializer_list<std::pair<const char*, Value>> fields)
{
    return PartyRules::nadText(record(fields));
}

// The delivery note joins the parts with blanks and leaves the postcode out; the transport order
// joins them with "; " and keeps it. The 21000 of sjedpb appears in neither.
TEST(AddressText, NameStreetPostcodeAndPlace)
{
    const Value name(QStringLiteral("Sava uvoz d.o.o.   "));
    struct Case {
        const char* name;
        QString nad;
        const char* deliveryNote;
        const char* transportOrder;
    } cases[] = {
        {"every part",
         nad({{"naziv", name}, {"sjedpb", Value(QStringLiteral("21000"))}, {"dostadr", Value(QStringLiteral("Ilica 1"))},
              {"dostpb", Value(QStringLiteral("10000"))}, {"dostmje", Value(QStringLiteral("Zagreb"))}}),
         "Sava uvoz d.o.o. Ilica 1 Zagreb", "Sava uvoz d.o.o.; Ilica 1; 10000; Zagreb"},
        {"name and place only",
         nad({{"naziv", name}, {"dostadr", Value(QStringLiteral("   "))}, {"dostpb", Value(QString())},
              {"dostmje", Value(QStringLiteral("  Zagreb"))}}),
         "Sava uvoz d.o.o. Zagreb", "Sava uvoz d.o.o.; Zagreb"},
        {"a street of two lines",
         nad({{"naziv", name}, {"dostadr", Value(QStringLiteral("Ilica 1\r\nDvorište"))}, {"dostmje", Value(QStringLiteral("Zagreb"))}}),
         "Sava uvoz d.o.o. Ilica 1\r\nDvorište Zagreb", "Sava uvoz d.o.o.; Ilica 1\r\nDvorište; Zagreb"},
        {"no place", nad({{"naziv", name}, {"dostadr", Value(QStringLiteral("Ilica 1"))}}), "Sava uvoz d.o.o. Ilica 1",
         "Sava uvoz d.o.o.; Ilica 1"},
        {"an empty pick", nad({}), "", ""},
        {"a field whose name begins as another's", nad({{"naziv2", Value(QStringLiteral("Drugi"))}, {"dostmje", Value(QStringLiteral("Split"))}}),
         "Split", "Split"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddressText::deliveryNote(c.nad), QString::fromUtf8(c.deliveryNote));
        EXPECT_EQ(AddressText::transportOrder(c.nad), QString::fromUtf8(c.transportOrder));
    }
    // An empty record still packs to "=", and both address texts must turn that into an empty
    // string.
    EXPECT_EQ(nad({}), QStringLiteral("="));
}

} // namespace
