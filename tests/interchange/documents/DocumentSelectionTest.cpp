// The export's list: kinds, period, posted filter and order, through the engine.

#include "interchange/documents/DocumentKinds.h"
#include "interchange/documents/DocumentSelection.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;
using ictest::addRow;

namespace {

// Each document becomes one text such as "ZBPOS:Z-1", so one comparison checks the content and the
// order of a whole result.
QStringList marks(const QList<SelectedDocument>& docs)
{
    QStringList out;
    for (const SelectedDocument& d : docs)
        out << d.docTypeId + u':' + d.oznDok.trimmed();
    return out;
}

} // namespace

TEST(DocumentSelectionTest, KindsOfTheListInOrder)
{
    QStringList captions;
    for (const DocumentKind& k : DocumentKinds::all())
        captions << k.id + u'=' + k.caption;
    EXPECT_EQ(captions, (QStringList{"ZBPOS=Zbirna pošiljke", "POJPOS=Pojedinačne pošiljke", "AWBPOS=Avionske pošiljke",
                                     "SPEDFAKT=Kunske fakture", "SDEVFAKT=Devizne fakture",
                                     "AWBFAKT=Kunske Avio fakture", "ADEVFAKT=Devizne Avio fakture"}));
    // The lookup ignores blanks around the id. The id of a kind and the item_id its rows carry can
    // differ: rows stored as AWBDEVFAKT are listed as ADEVFAKT, as A-7 shows in the next test.
    EXPECT_EQ(DocumentKinds::find(QStringLiteral(" ADEVFAKT "))->itemId, QStringLiteral("AWBDEVFAKT"));
    EXPECT_EQ(DocumentKinds::find(QStringLiteral("SPEDODO")), nullptr);
}

TEST(DocumentSelectionTest, PeriodPostedFilterAndOrder)
{
    testsupport::TestDatabase tdb;
    platform::Database& db = tdb.db();
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    // shipments: before, on both days, the day after (out), a longer kind
    addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"zbirpos_id", "Z-0"}, {"datum_izrade", from.addDays(-1)}});
    // The last day goes in before the first, so Z-1 ahead of Z-2 in the result comes from the sort
    // by date and not from the stored order.
    addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"zbirpos_id", "Z-2"}, {"datum_izrade", to}});
    addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"zbirpos_id", "Z-1"}, {"datum_izrade", from}});
    addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"zbirpos_id", "Z-3"}, {"datum_izrade", to.addDays(1)}});
    // ZBPOSX begins with ZBPOS: the row may come out only if the kind were compared as a prefix.
    addRow(db, "zbpos_z", {{"item_id", "ZBPOSX"}, {"zbirpos_id", "Z-X"}, {"datum_izrade", to}});
    addRow(db, "zbpos_z", {{"item_id", "AWBPOS"}, {"zbirpos_id", "A-1"}, {"datum_izrade", to}});
    // invoices: on the end day, the day after, posted, two of one day by number
    addRow(db, "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "3-24"}, {"datum_dok", to}});
    // Same day as 3-24 and stored after it, so only the number can put it first.
    addRow(db, "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "2-24"}, {"datum_dok", to}});
    addRow(db, "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "4-24"}, {"datum_dok", to.addDays(1)}});
    addRow(db, "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "1-24"}, {"datum_dok", from}, {"accounted", true}});
    addRow(db, "faktura_z", {{"item_id", "AWBDEVFAKT"}, {"ozn_dok", "A-7"}, {"datum_dok", from}});
    addRow(db, "faktura_z", {{"item_id", "SDEVFAKT"}, {"ozn_dok", "D-7"}, {"datum_dok", from}, {"accounted", true}});

    // The last member is the posted filter, notAccounted: true leaves out the invoices whose
    // accounted field is set.
    DocumentSelection::Criteria c{DocumentKinds::ids(), from, to, true};
    auto docs = DocumentSelection::select(db, c);
    ASSERT_TRUE(docs);
    // Six of the twelve rows remain. Z-0, Z-3 and 4-24 fall outside the period, Z-X is of another
    // kind, and 1-24 and D-7 are posted.
    EXPECT_EQ(marks(*docs), (QStringList{"ZBPOS:Z-1", "ZBPOS:Z-2", "AWBPOS:A-1", "SPEDFAKT:2-24", "SPEDFAKT:3-24",
                                         "ADEVFAKT:A-7"}));
    for (const SelectedDocument& d : *docs)
        EXPECT_TRUE(d.selected);
    EXPECT_EQ(docs->first().docDate, from);
    EXPECT_EQ(docs->first().uqId.size(), 10);

    // without the posted filter the posted ones come in; shipments are listed either way
    c.notAccounted = false;
    // The groups follow the order of the kinds given here, not that of DocumentKinds::all(), where
    // ZBPOS comes first and SDEVFAKT after SPEDFAKT.
    c.kinds = QStringList{"SDEVFAKT", "SPEDFAKT", "ZBPOS"};
    docs = DocumentSelection::select(db, c);
    ASSERT_TRUE(docs);
    EXPECT_EQ(marks(*docs), (QStringList{"SDEVFAKT:D-7", "SPEDFAKT:1-24", "SPEDFAKT:2-24", "SPEDFAKT:3-24", "ZBPOS:Z-1",
                                         "ZBPOS:Z-2"}));

    // no kind, a kind of no rule, a start after the end: nothing
    for (const DocumentSelection::Criteria& none :
         {DocumentSelection::Criteria{{}, from, to, true}, DocumentSelection::Criteria{{"SPEDODO"}, from, to, true},
          DocumentSelection::Criteria{DocumentKinds::ids(), to, from, true}}) {
        // Criteria that match nothing still give a result, an empty list; a caller tells that
        // apart from a select that returned no value.
        docs = DocumentSelection::select(db, none);
        ASSERT_TRUE(docs);
        EXPECT_TRUE(docs->isEmpty()) << marks(*docs).join(u' ').toStdString();
    }
}
