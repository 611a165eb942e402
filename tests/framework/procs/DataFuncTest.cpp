/*
 * Checks how DataFunc counts opens and closes of table aliases in a DataSession, reads properties
 * out of field comments and moves a cursor to its ends. A counted open raises opencount on the
 * alias's row in the cursor aliaslist, a counted close lowers it, and the close that brings it to
 * 0 closes the table. The tests call DataFunc and then read the effects back from the session:
 * open state, selection, order and count. WithAlias is run side by side with the open, use and
 * close sequence, and both must leave the same state. Each test builds its own TestDatabase, so
 * counts do not carry over.
 */
#include "framework/procs/DataFunc.h"
#include "platform/db/Database.h"
#include "platform/db/internal/SqlConnection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <functional>

using namespace platform;
using framework::DataFunc;

namespace {

class DataFuncTest : public ::testing::Test {
protected:
    testsupport::TestDatabase tdb;
    // Built from tdb, so it must stay declared after it: members are constructed in order of
    // declaration and destroyed in reverse, which keeps the database alive for as long as the
    // session.
    DataSession s{tdb.db()};

    // Walks the alias list from the top and returns the count of the first row with this alias. -1
    // means there is no row, which is different from 0, a row whose opens have all been closed.
    // The walk moves the list's record pointer, so DataFunc calls made afterwards find the list on
    // another row.
    Decimal count(const QString& alias)
    {
        Cursor* l = s.cursor(u"aliaslist");
        for (l->goTop(); !l->eof(); l->skip())
            if (l->value(u"tablealias").text().trimmed() == alias)
                return l->value(u"opencount").number();
        return Decimal(-1);
    }
};

TEST_F(DataFuncTest, OpensCountAndCloseOnTheLastClose)
{
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("looktmpl"));
    EXPECT_EQ(s.cursor(u"looktmpl")->bufferMode(), 5);
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    EXPECT_EQ(count(QStringLiteral("looktmpl")), Decimal(2));
    // Two opens need two closes: this one takes the count from 2 to 1 and leaves the cursor open,
    // the next takes it to 0 and closes it.
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl")));
    EXPECT_TRUE(s.isOpen(u"looktmpl"));
    EXPECT_EQ(count(QStringLiteral("looktmpl")), Decimal(1));
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl")));
    EXPECT_FALSE(s.isOpen(u"looktmpl"));
    // One close too many returns false and must not push the count below 0. The row itself stays
    // in the list, otherwise count() would give -1 here.
    EXPECT_FALSE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl"))) << "closing more often than opening";
    EXPECT_EQ(count(QStringLiteral("looktmpl")), Decimal(0));
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    EXPECT_EQ(count(QStringLiteral("looktmpl")), Decimal(1)) << "a row at 0 is counted up again";
}

TEST_F(DataFuncTest, EachAliasCountsOnItsOwnRowWhereverTheListStands)
{
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!lookup"), QStringLiteral("lookup")));
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    // The list was last used for looktmpl, so the close has to find the row of lookup by itself.
    // The counts go from 3 and 1 to 3 and 0, and closing looktmpl once then leaves 2 and 0.
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("lookup")));
    EXPECT_FALSE(s.isOpen(u"lookup"));
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl")));
    EXPECT_EQ(count(QStringLiteral("looktmpl")), Decimal(2));
    EXPECT_EQ(count(QStringLiteral("lookup")), Decimal(0));
}

TEST_F(DataFuncTest, AliasRowsAreMatchedByExactText)
{
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!lookup"), QStringLiteral("lookup")));
    // An alias without a row of its own gives true and closes nothing, unlike a row already at 0,
    // which gives false. Here only the capital letter keeps "Lookup" from matching.
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("Lookup")));
    EXPECT_TRUE(s.isOpen(u"lookup")) << "the row is for \"lookup\"";
    // a cursor opened by other means is left open
    ASSERT_TRUE(s.createCursor(QStringLiteral("radna"), {FieldDef::make(QStringLiteral("x"), FieldType::Character, 2)}));
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("radna")));
    EXPECT_TRUE(s.isOpen(u"radna"));
}

TEST_F(DataFuncTest, SelectionAndOrderAreKept)
{
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!lookup"), QStringLiteral("lookup")));
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    Cursor* lt = s.cursor(u"looktmpl");
    // The table needs at least one tag, because the order set below is the first one; stopping
    // here avoids calling first() on an empty list.
    ASSERT_FALSE(lt->def().tags.isEmpty());
    ASSERT_TRUE(lt->setOrder(lt->def().tags.first().name));
    // a failed open leaves the selection and its order alone
    EXPECT_FALSE(DataFunc::DBOpenAlias(s, QStringLiteral("data!nema"), QStringLiteral("nema")));
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("looktmpl"));
    EXPECT_EQ(lt->order(), lt->def().tags.first().name);
    // opening again keeps the order another user of the session set
    s.select(u"lookup");
    // This second open raises the count to 2. The first close below therefore leaves looktmpl open
    // and only the second one really closes it, so lt can be used until then.
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("looktmpl"));
    EXPECT_EQ(lt->order(), lt->def().tags.first().name);
    // closing brings back the previous selection
    s.select(u"lookup");
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl")));
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("lookup"));
    s.select(u"looktmpl");
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("looktmpl")));
    // With the selected cursor gone nothing is selected, and the session does not fall back to
    // lookup although that is still open.
    EXPECT_EQ(s.selectedAlias(), QString()) << "the closed alias was selected";
}

// An open, a use and a close, counted or not, leave the session as the counted pair does.
TEST(DataFuncWithAlias, LeavesTheSessionAsTheCountedPairDoes)
{
    testsupport::TestDatabase tdb;
    const QString table = QStringLiteral("data!looktmpl"), alias = QStringLiteral("looktmpl");
    using Setup = std::function<void(DataSession&)>;
    // Each setup brings a session into a starting state before anything is measured; lookup is
    // already open and selected by then. Two of them make the list disagree with the session on
    // purpose: a count of 1 with the table closed, and a count of 0 with the table open.
    const struct {
        const char* name;
        Setup setup;
        bool selectsOther;   // the work selects another alias
    } cases[] = {
        {"nothing counted yet", [](DataSession&) {}, false},
        {"opened and closed before", [&](DataSession& s) {
             DataFunc::DBOpenAlias(s, table, alias);
             DataFunc::DBCloseAlias(s, alias);
         }, false},
        {"open twice", [&](DataSession& s) {
             DataFunc::DBOpenAlias(s, table, alias);
             DataFunc::DBOpenAlias(s, table, alias);
             s.select(u"lookup");
         }, false},
        {"counted open, closed by other means", [&](DataSession& s) {
             DataFunc::DBOpenAlias(s, table, alias);
             s.close(alias);
         }, false},
        {"counted to 0, opened by other means", [&](DataSession& s) {
             DataFunc::DBOpenAlias(s, table, alias);
             DataFunc::DBCloseAlias(s, alias);
             s.use(table, alias);
         }, false},
        {"the work selects another alias", [&](DataSession& s) {
             DataFunc::DBOpenAlias(s, table, alias);
             DataFunc::DBOpenAlias(s, table, alias);
         }, true},
    };
    // What a run leaves behind, gathered so that the two ways of working can be compared field by
    // field.
    struct State {
        bool open = false;
        Decimal count;
        QString selected;
        int calls = 0;
        quint64 statements = 0;
    };
    for (const auto& c : cases) {
        // Runs one case in a session of its own, so that both ways start from the same state. With
        // pair true it opens, works and closes by hand; otherwise WithAlias does all three.
        auto run = [&](bool pair) {
            DataSession s(tdb.db());
            s.use(QStringLiteral("data!lookup"), QStringLiteral("lookup"));
            c.setup(s);
            State st;
            // Inside the work the alias must be selected and the cursor handed over must be the
            // session's own, whichever way it was opened. The call count later proves that
            // WithAlias ran the work exactly once.
            auto work = [&](Cursor& cur) {
                EXPECT_EQ(&cur, s.cursor(alias)) << c.name;
                EXPECT_EQ(s.selectedAlias(), alias) << c.name;
                ++st.calls;
                if (c.selectsOther)
                    s.select(u"lookup");
            };
            // Read after the setup, so only the statements of the open, the work and the close are
            // counted.
            const quint64 before = tdb.db().memory().statementsRun();
            if (pair) {
                EXPECT_TRUE(DataFunc::DBOpenAlias(s, table, alias));
                work(*s.cursor(alias));
                EXPECT_TRUE(DataFunc::DBCloseAlias(s, alias));
            } else {
                EXPECT_TRUE(DataFunc::WithAlias(s, table, alias, work));
            }
            // Taken before the list is walked below, so that reading the result does not add to
            // the figure.
            st.statements = tdb.db().memory().statementsRun() - before;
            st.open = s.isOpen(alias);
            st.selected = s.selectedAlias();
            Cursor* l = s.cursor(u"aliaslist");
            st.count = Decimal(-1);
            for (l->goTop(); !l->eof(); l->skip())
                if (l->value(u"tablealias").text().trimmed() == alias)
                    st.count = l->value(u"opencount").number();
            return st;
        };
        const State pair = run(true), with = run(false);
        EXPECT_EQ(with.open, pair.open) << c.name;
        EXPECT_EQ(with.count, pair.count) << c.name;
        EXPECT_EQ(with.selected, pair.selected) << c.name;
        EXPECT_EQ(with.calls, 1) << c.name;
        // The end state must be equal, but the cost only has an upper limit: WithAlias may run
        // fewer statements than the pair, not more.
        EXPECT_LE(with.statements, pair.statements) << c.name;
    }
    // the common case writes nothing: a row at 0, the alias closed
    DataSession s(tdb.db());
    DataFunc::DBOpenAlias(s, table, alias);
    DataFunc::DBCloseAlias(s, alias);
    const quint64 before = tdb.db().memory().statementsRun();
    EXPECT_TRUE(DataFunc::WithAlias(s, table, alias, [](Cursor&) {}));
    EXPECT_EQ(tdb.db().memory().statementsRun(), before) << "the list stands on the row";
    // A table that cannot be opened gives false and the work is not called; the callback fails the
    // test if it ever runs.
    EXPECT_FALSE(DataFunc::WithAlias(s, QStringLiteral("data!nema"), QStringLiteral("nema"), [](Cursor&) {
        ADD_FAILURE() << "no alias, no work";
    }));
}

TEST(DataFuncFieldComments, ReadFromTheDatabase)
{
    // The raw string needs the J delimiter because the JSON contains a closing parenthesis
    // followed by a quote, after REPLICATE('X', 10), which would end a plain raw string early.
    testsupport::TestDatabase tdb({QStringLiteral(R"J({"name": "partneri", "fields": [
        {"name": "sifra", "type": "C", "width": 10, "comment": ["; postavke", "lookup_id=\"IMENIK\"", "lcanbeempty=.F.", "inputmask=REPLICATE('X', 10)"]},
        {"name": "naziv", "type": "C", "width": 40}]})J")});
    DataSession s(tdb.db());
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!partneri"), QStringLiteral("partneri")));
    framework::ValueArray a;
    // The comment has four lines but yields 3 properties, as the line starting with a semicolon is
    // skipped. Rows and columns of the array count from 0, with the name in column 0 and the value
    // in column 1.
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("partneri.sifra"), &a), 3);
    EXPECT_EQ(a.at(0, 0).text(), QStringLiteral("lookup_id"));
    EXPECT_EQ(a.at(0, 1).text(), QStringLiteral("IMENIK"));
    EXPECT_FALSE(a.at(1, 1).logical());
    EXPECT_EQ(a.at(2, 1).text(), QStringLiteral("XXXXXXXXXX")) << "values are evaluated";
    // -1 stands for a known field with an empty comment. 0 covers the rest: an unknown field, a
    // name without an alias, and a cursor that is not a table of the database, even if its field
    // name matches.
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("PARTNERI.NAZIV"), &a), -1) << "empty comment";
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("partneri.nema"), &a), 0);
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("sifra"), &a), 0);
    ASSERT_TRUE(s.createCursor(QStringLiteral("radna"), {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 3)}));
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("radna.sifra"), &a), 0) << "a grid cursor";
}

TEST(DataFuncFieldComments, ReadByTheTableTheAliasNames)
{
    testsupport::TestDatabase tdb({QStringLiteral(R"J({"name": "partneri", "fields": [
        {"name": "sifra", "type": "C", "width": 10, "comment": ["lookup_id='IMENIK'"]},
        {"name": "id_obr", "type": "C", "width": 20, "comment": ["lookup_id='PARTNERI'", "lcanbeempty=.F."]}]})J")});
    DataSession s(tdb.db());
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!partneri"), QStringLiteral("kupac")));
    framework::ValueArray a;
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("kupac.sifra"), &a), 0) << "the database knows no table kupac";
    // an alias named like another table reads that table's comment
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!partneri"), QStringLiteral("prn_path")));
    // The cursor shows partneri, whose id_obr has two properties here, the first being PARTNERI.
    // Getting 3 properties and OBRASCI proves that the comment came from the table called
    // prn_path.
    ASSERT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("prn_path.id_obr"), &a), 3);
    EXPECT_EQ(a.at(0, 1).text(), QStringLiteral("OBRASCI"));
    EXPECT_EQ(DataFunc::DBGetFldProp(s, QStringLiteral("partneri.sifra"), &a), 1) << "open under another alias";
}

TEST_F(DataFuncTest, GoRecordMovesToTheEnds)
{
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!looktmpl"), QStringLiteral("looktmpl")));
    Cursor* c = s.cursor(u"looktmpl");
    // DRUGI sorts before PRVI, so finding PRVI at the top shows that the rows stand in the order
    // they were added and not by name.
    for (const char* name : {"PRVI", "DRUGI"}) {
        c->append();
        c->setValue(u"templatename", QString::fromLatin1(name));
    }
    ASSERT_TRUE(c->commit());
    // Without an alias the selected cursor is moved, which is looktmpl since the open. Case and
    // surrounding blanks in the direction do not matter.
    EXPECT_TRUE(DataFunc::GoRecord(s, QStringLiteral(" top")));
    EXPECT_EQ(c->value(u"templatename").text().trimmed(), QStringLiteral("PRVI"));
    EXPECT_TRUE(DataFunc::GoRecord(s, QStringLiteral("BOTTOM"), QStringLiteral("looktmpl")));
    EXPECT_EQ(c->value(u"templatename").text().trimmed(), QStringLiteral("DRUGI"));
    EXPECT_FALSE(DataFunc::GoRecord(s, QStringLiteral("TOP"), QStringLiteral("nema")));
}

} // namespace
