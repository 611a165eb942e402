// The status steps on the engine: only logstatcode of the rows that move is
// written, beside pending edits, and a row changed on another workstation is
// refused, told and left as stored.

#include "shipments/ShipmentStatusSteps.h"

#include "framework/messages/MessageSink.h"
#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/support/TestDatabase.h"

using namespace shipments;
using platform::Cursor;
using platform::DataSession;
using shiptest::addRow;

namespace {

// One incoming consolidated header "Z-1" with shipments in different states, plus rows that a step
// on it must leave alone. Expected results are whole lists of stored rows, so a row moved by
// mistake shows up as well.
class ShipmentStatusStepsTest : public ::testing::Test {
protected:
    ShipmentStatusStepsTest() : s(tdb.db())
    {
        header = addRow(tdb.db(), "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"pozicija", "Z-1"},
                                              {"logstatcode", "010"}});
        const QString other = addRow(tdb.db(), "zbpos_z", {{"item_id", "ZBPOS"}, {"pozicija", "Z-2"}});
        // Mark, status and link of a shipment. The letter picks the link: "u" is an incoming
        // shipment of Z-1, "o" an incoming one of the other header, "i" one tied to Z-1 by the
        // dispatch link. The statuses cover blank, 010, a later 030 and ERR.
        const char* items[][3] = {{"Z-1/ 1", "", "u"}, {"Z-1/ 2", "010", "u"}, {"Z-1/ 3", "030", "u"},
                                  {"Z-1/ 4", "ERR", "u"}, {"Z-2/ 1", "010", "o"}, {"I-1", "", "i"}};
        for (const auto& it : items)
            addRow(tdb.db(), "pojpos_z",
                   {{"id_pojpos", it[0]}, {"logstatcode", it[1]},
                    {it[2][0] == 'i' ? "uq_idizbpos" : "uq_iduzbpos", it[2][0] == 'o' ? other : header}});
        for (const char* t : {"zbpos_z", "pojpos_z"}) {
            EXPECT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
            // Buffered, so a setValue() stays pending until commit(); the tests need this to have
            // unsaved edits beside a status step.
            s.cursor(QString::fromLatin1(t))->setBufferMode(5);
        }
        framework::MessageSink::setCurrent(&sink);
    }
    // The current sink is shared by the whole program and this one dies with the fixture, so it is
    // taken off first.
    ~ShipmentStatusStepsTest() override { framework::MessageSink::setCurrent(nullptr); }

    Cursor& zb() { return *s.cursor(u"zbpos_z"); }
    Cursor& poj() { return *s.cursor(u"pojpos_z"); }
    // Leaves the pointer on the row found; on false the cursor stands past the last row.
    static bool goTo(Cursor& c, const char* field, const char* value)
    {
        for (c.goTop(); !c.eof(); c.skip())
            if (c.value(QString::fromLatin1(field)).text().trimmed() == QString::fromLatin1(value))
                return true;
        return false;
    }
    // "mark=status" of every stored row, as another workstation reads them.
    QStringList stored(const char* table, const char* mark)
    {
        // A fresh session sees what is stored, not the pending edits of the fixture's session. The
        // rows are compared in the order in which they were added.
        DataSession o(tdb.db());
        o.use(QString::fromLatin1(table), QStringLiteral("t"));
        QStringList out;
        Cursor& c = *o.cursor(u"t");
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(QString::fromLatin1(mark)).text().trimmed() + u'=' + c.value(u"logstatcode").text().trimmed();
        return out;
    }

    // The session is built on the database and must go before it, which this order of members
    // gives.
    testsupport::TestDatabase tdb;
    DataSession s;
    framework::MessageSink sink;
    QString header;
};

} // namespace

// Printing from the header list moves the header and its incoming shipments that are blank or 010
// to 020, while an unsaved edit of one of those shipments stays pending.
TEST_F(ShipmentStatusStepsTest, HeaderListMovesTheHeaderAndItsItemsBesidePendingEdits)
{
    ASSERT_TRUE(goTo(zb(), "pozicija", "Z-1"));
    ASSERT_TRUE(goTo(poj(), "id_pojpos", "Z-1/ 1"));
    poj().setValue(u"napomena", QStringLiteral("još nije spremljeno"));
    // Moves off the edited row, so that the test can tell whether the step puts the pointer back
    // after walking the shipments.
    ASSERT_TRUE(goTo(poj(), "id_pojpos", "Z-1/ 3"));

    const auto out = ShipmentStatusSteps::afterPrinted(*StatusAfterPrint::of(u"zbpos_z", StatusAfterPrint::List::Browse),
                                                       zb(), poj());
    EXPECT_TRUE(out.ok());
    // The header, Z-1/ 1 and Z-1/ 2. The 030 and ERR rows do not qualify, Z-2/ 1 belongs to
    // another header and I-1 hangs on the dispatch link.
    EXPECT_EQ(out.moved, 3);
    EXPECT_EQ(stored("zbpos_z", "pozicija"), QStringList({"Z-1=020", "Z-2="}));
    EXPECT_EQ(stored("pojpos_z", "id_pojpos"),
              QStringList({"Z-1/ 1=020", "Z-1/ 2=020", "Z-1/ 3=030", "Z-1/ 4=ERR", "Z-2/ 1=010", "I-1="}));
    EXPECT_EQ(poj().value(u"id_pojpos").text().trimmed(), "Z-1/ 3") << "the pointer stays";
    EXPECT_EQ(poj().pendingCount(), 1) << "the edit stays pending, not stored";
    ASSERT_TRUE(goTo(poj(), "id_pojpos", "Z-1/ 1"));
    EXPECT_EQ(poj().value(u"logstatcode").text(), "020");
    EXPECT_EQ(poj().value(u"napomena").text(), "još nije spremljeno");
    // The step has changed the stored row under the pending edit. The commit would be refused as a
    // change from elsewhere if the buffer still held the old version of the row.
    ASSERT_TRUE(poj().commit()) << "the buffer holds the new version";
    EXPECT_TRUE(sink.entries().isEmpty());

    // printed again: nothing left to move
    EXPECT_EQ(ShipmentStatusSteps::afterPrinted(*StatusAfterPrint::of(u"zbpos_z", StatusAfterPrint::List::Browse),
                                                zb(), poj())
                  .moved,
              0);
}

// The form set and the list choose which rows a step moves: the current shipment alone, or a
// header with the shipments of its link.
TEST_F(ShipmentStatusStepsTest, CurrentRowsByTheTableAndAStatusSetByHand)
{
    struct Case {
        const char* formSet;
        StatusAfterPrint::List list;
        const char* item;
        // The stored rows expected after the case. The cases share one database, so a later list
        // includes what the earlier ones moved, such as Z-1/ 2 at 020.
        QStringList headers;
        QStringList items;
    } cases[] = {
        // the item list of the consolidated header: a "010" header stays
        {"zbpos_z", StatusAfterPrint::List::Browse1, "Z-1/ 2", {"Z-1=010", "Z-2="},
         {"Z-1/ 1=", "Z-1/ 2=020", "Z-1/ 3=030", "Z-1/ 4=ERR", "Z-2/ 1=010", "I-1="}},
        {"pojpos_ul", StatusAfterPrint::List::Browse, "Z-1/ 4", {"Z-1=010", "Z-2="},
         {"Z-1/ 1=", "Z-1/ 2=020", "Z-1/ 3=030", "Z-1/ 4=ERR", "Z-2/ 1=010", "I-1="}},
        // the dispatch header by its own link
        {"izbpos_z", StatusAfterPrint::List::Browse, "", {"Z-1=020", "Z-2="},
         {"Z-1/ 1=", "Z-1/ 2=020", "Z-1/ 3=030", "Z-1/ 4=ERR", "Z-2/ 1=010", "I-1=020"}},
    };
    ASSERT_TRUE(goTo(zb(), "pozicija", "Z-1"));
    for (const Case& c : cases) {
        // The dispatch case names no shipment, as its step works from the header; the pointer
        // stays where the case before left it.
        if (*c.item)
            ASSERT_TRUE(goTo(poj(), "id_pojpos", c.item));
        ShipmentStatusSteps::afterPrinted(*StatusAfterPrint::of(QString::fromLatin1(c.formSet), c.list), zb(), poj());
        EXPECT_EQ(stored("zbpos_z", "pozicija"), c.headers) << c.formSet;
        EXPECT_EQ(stored("pojpos_z", "id_pojpos"), c.items) << c.formSet;
    }

    // by hand: the header only, any status, also backwards and blank
    for (const char* status : {"030", "", "010"}) {
        ASSERT_TRUE(ShipmentStatusSteps::setStatus(zb(), QString::fromLatin1(status)).ok());
        EXPECT_EQ(stored("zbpos_z", "pozicija")[0], QStringLiteral("Z-1=") + QString::fromLatin1(status));
    }
    // Setting the header by hand does not reach its shipments: Z-1/ 2 still has the status from
    // the first case.
    EXPECT_EQ(stored("pojpos_z", "id_pojpos")[1], "Z-1/ 2=020");

    // no current row: nothing
    poj().setFilter({[](const platform::RowView&) { return false; }, nullptr});
    // The filter lets no row through, so after goTop() the cursor has no current row and the step
    // must do nothing.
    poj().goTop();
    EXPECT_EQ(ShipmentStatusSteps::setStatus(poj(), QStringLiteral("050")).moved, 0);
}

// One shipment is changed on a second connection while it also has an unsaved edit here. The step
// must skip that row, tell the clerk and still move the others.
TEST_F(ShipmentStatusStepsTest, ARowChangedElsewhereIsRefusedToldAndLeftAsStored)
{
    ASSERT_TRUE(goTo(zb(), "pozicija", "Z-1"));
    ASSERT_TRUE(goTo(poj(), "id_pojpos", "Z-1/ 2"));
    poj().setValue(u"napomena", QStringLiteral("moja"));
    {
        auto other = tdb.openAnother();
        DataSession o(*other);
        o.use(QStringLiteral("pojpos_z"), QStringLiteral("pojpos_z"));
        Cursor& c = *o.cursor(u"pojpos_z");
        c.setBufferMode(5);
        ASSERT_TRUE(goTo(c, "id_pojpos", "Z-1/ 2"));
        // The other workstation changes the note and not the status. The row is refused all the
        // same, so the check is on the row as a whole and not on the field being written.
        c.setValue(u"napomena", QStringLiteral("tuđa"));
        ASSERT_TRUE(c.commit());
    }
    const auto out = ShipmentStatusSteps::afterPrinted(*StatusAfterPrint::of(u"zbpos_z", StatusAfterPrint::List::Browse),
                                                       zb(), poj());
    ASSERT_EQ(out.refused.size(), 1);
    EXPECT_TRUE(out.refused[0].startsWith(u"Z-1/ 2: ")) << out.refused[0].toStdString();
    // The header and Z-1/ 1; without the refusal it would be three.
    EXPECT_EQ(out.moved, 2);
    EXPECT_EQ(stored("pojpos_z", "id_pojpos"),
              QStringList({"Z-1/ 1=020", "Z-1/ 2=010", "Z-1/ 3=030", "Z-1/ 4=ERR", "Z-2/ 1=010", "I-1="}));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"Z-1/ 2")) << sink.entries()[0].text.toStdString();
    // The message must give the cause too: the words mean "on another workstation".
    EXPECT_TRUE(sink.entries()[0].text.contains(u"drugoj radnoj stanici"));
    ASSERT_TRUE(goTo(poj(), "id_pojpos", "Z-1/ 2"));
    // The refused status must not stay behind in the buffer, and the clerk's own unsaved note must
    // not be lost.
    EXPECT_EQ(poj().value(u"logstatcode").text().trimmed(), "010") << "the buffer as it was";
    EXPECT_EQ(poj().value(u"napomena").text(), "moja");
}
