// Add and delete of the form set: child rows through the rules A and D, the
// commit of only the deleted rows, a delete that rolls back, and the rows a form
// set deletes with a row inside the delete's transaction.

#include "tests/framework/FormSetFixture.h"

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

class FormSetAddDeleteTest : public FormSetTest {
protected:
    // Another workstation changes the item a2 and commits it.
    void changeElsewhere()
    {
        // A second database with its own session makes the change independent of the form set's
        // buffers. An item with opis 'a2' must have been seeded.
        std::unique_ptr<Database> other = tdb.openAnother();
        DataSession s(*other);
        s.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
        Cursor& c = *s.cursor(u"stavka");
        c.setBufferMode(5);
        ASSERT_TRUE(c.locate(*ExprFilter::forCursor(s, QStringLiteral("stavka"), QStringLiteral("opis='a2'"))));
        c.setValue(u"opis", QStringLiteral("a2 tuđa"));
        ASSERT_TRUE(c.commit());
    }
};

TEST_F(FormSetAddDeleteTest, AddAppendsAChildRowOnlyWithTheLetterA)
{
    // Both rows run the same add() and differ only in the letter A. The order of the log matters:
    // the child row is added in full between the header's addvalid and its afteraddbeforesuccess,
    // so the header's success hook runs last.
    struct Case {
        const char* flags;
        qint64 newItems;
        QStringList log;
    };
    const Case cases[] = {
        {"MUDAR", 1,
         {"beforeadd:HDR", "adddataprepare:HDR", "addvalid:HDR", "beforeadd:STAVKA", "adddataprepare:STAVKA",
          "addvalid:STAVKA", "afteraddbeforesuccess:STAVKA", "afteraddbeforesuccess:HDR"}},
        {"MUDR", 0, {"beforeadd:HDR", "adddataprepare:HDR", "addvalid:HDR", "afteraddbeforesuccess:HDR"}},
    };
    seed({{"A1", {"s1", "s2"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TestFormSet* fs = open(nullptr, QString::fromUtf8(c.flags));
        ASSERT_TRUE(fs->add());
        EXPECT_EQ(fs->log, c.log);
        // The new rows are only buffered at this point; add() does not write them to the database.
        EXPECT_EQ(fs->hdr().pendingCount(), 1);
        EXPECT_EQ(text(fs->hdr(), u"broj"), "NOVI") << "adddataprepare's record is written back";
        EXPECT_FALSE(text(fs->hdr(), u"uq_id").isEmpty());
        EXPECT_EQ(fs->stavka().pendingCount(), c.newItems);
        if (c.newItems) {
            EXPECT_EQ(text(fs->stavka(), u"opis"), "nova");
            // The child takes its parent key from the header just appended, so the header must
            // have its uq_id before the child row is made.
            EXPECT_EQ(fs->stavka().value(u"id_parent"), fs->hdr().value(u"uq_id"));
        } else {
            EXPECT_TRUE(fs->stavka().eof()) << "the new header has no items: the items moved to none";
        }
        EXPECT_FALSE(fs->lintask);
        // The form set is let go before the next one is opened, so the second set of flags starts
        // without the first one's pending rows.
        fs->release();
        flush();
    }
}

TEST_F(FormSetAddDeleteTest, AddRefusals)
{
    TestFormSet* fs = open(nullptr, QStringLiteral("MUDAR"));
    // A refusal in beforeadd comes before anything is appended, so no row is pending and no
    // failure hook is logged.
    fs->refuse.insert("beforeadd");
    EXPECT_FALSE(fs->add());
    EXPECT_EQ(fs->log, QStringList{"beforeadd:HDR"});
    EXPECT_EQ(fs->hdr().pendingCount(), 0);

    // Assigning replaces the whole set, so beforeadd passes this time. The refusal now comes after
    // the header row was appended: the failure hook runs, and the child row is never begun.
    fs->refuse = {"addvalid"};
    fs->log.clear();
    EXPECT_FALSE(fs->add());
    EXPECT_EQ(fs->log, (QStringList{"beforeadd:HDR", "adddataprepare:HDR", "addvalid:HDR", "afteraddbeforefail:HDR"}));
    EXPECT_EQ(fs->hdr().pendingCount(), 1) << "the row appended before addvalid refused stays";
    EXPECT_EQ(fs->stavka().pendingCount(), 0);

    EXPECT_FALSE(fs->add(QStringLiteral("NEMA"))) << "an alias that is not open gets no row";
}

TEST_F(FormSetAddDeleteTest, DeleteTakesTheChildRowsAndCommitsOnlyTheDeletedRows)
{
    seed({{"A1", {"a1", "a2"}}, {"B1", {"b1"}}, {"C1", {"c1"}}});
    TestFormSet* fs = open();
    // a pending edit of another header, which the delete must not write
    fs->hdr().goBottom();
    // The edit lands on C1, the last header, and is left in the buffer while the delete is aimed
    // at A1. If the delete committed the whole cursor, this text would reach the database.
    fs->hdr().setValue(u"naziv", QStringLiteral("nespremljeno"));
    fs->hdr().goTop();
    fs->movefirst();
    fs->frmBrowse()->setcaption(QStringLiteral("Pregled"));
    fs->frmBrowse()->setlupdated(true);

    ASSERT_TRUE(fs->frmBrowse()->deleteform());
    EXPECT_EQ(fs->log, (QStringList{"beforedelete:HDR", "afterdelete:HDR", "beforerefresh"}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")),
              (QStringList{"B1", "C1"}));
    // Four items were seeded; a1 and a2 go with their header, which leaves b1 and c1.
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis"), QStringLiteral("parent")).size(), 2);
    EXPECT_FALSE(stored(QStringLiteral("stavka"), QStringLiteral("opis")).contains("a1"));
    EXPECT_EQ(text(fs->hdr(), u"broj"), "B1") << "on the next row";
    EXPECT_EQ(walk(fs->stavka(), u"opis"), QStringList{"b1"});
    EXPECT_EQ(fs->hdr().pendingCount(), 1) << "the other header's edit is still pending";
    // The stored name of C1 is still the seeded one, which shows that the pending edit was not
    // written along with the deleted rows.
    EXPECT_TRUE(stored(QStringLiteral("hdr"), QStringLiteral("naziv")).contains("Naziv C1"));
    EXPECT_EQ(fs->frmBrowse()->caption(), "Pregled");
}

TEST_F(FormSetAddDeleteTest, DeleteThatFailsRollsBackAndBringsItsRowsBack)
{
    seed({{"A1", {"a1", "a2"}}, {"B1", {"b1"}}});
    TestFormSet* fs = open();
    // this workstation edits the second item of A1, another one changes it meanwhile
    fs->stavka().skip();
    // The edit must be buffered before the other workstation commits. Made afterwards, it would
    // start from the changed row and there would be no conflict to fail the delete.
    fs->stavka().setValue(u"opis", QStringLiteral("a2 moja"));
    changeElsewhere();
    EXPECT_FALSE(fs->deleteform());
    // A failed delete ends in afterfaildelete; neither afterdelete nor beforerefresh is run.
    EXPECT_EQ(fs->log, (QStringList{"beforedelete:HDR", "afterfaildelete:HDR"}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")),
              (QStringList{"A1", "B1"}));
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 3);
    EXPECT_EQ(walk(fs->hdr(), u"broj"), (QStringList{"A1", "B1"})) << "the header is back";
    fs->hdr().goTop();
    // The returned item shows this workstation's own buffered text, not the text that the other
    // one stored.
    EXPECT_EQ(walk(fs->stavka(), u"opis"), (QStringList{"a1", "a2 moja"})) << "its items are back";
    EXPECT_EQ(fs->hdr().pendingCount(), 0);
    EXPECT_EQ(fs->stavka().pendingCount(), 1) << "the edit is pending as before";
    // Asserted because the next line reads the first entry. One failed delete gives one message,
    // not one for each row.
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"na drugoj radnoj stanici"));
}

TEST_F(FormSetAddDeleteTest, DeleteWithConditionsPairedWithAliases)
{
    seed({{"A1", {"a1"}}, {"A2", {}}, {"B1", {}}});
    // With no flags there is no delete rule, so STAVKA loses a row only because it is named in the
    // alias list.
    TestFormSet* fs = open(nullptr, QString());
    fs->hdr().setFilter(*ExprFilter::forCursor(*fs->datasession(), QStringLiteral("HDR"), QStringLiteral("broj<>'A2'")));
    fs->hdr().goTop();
    // the condition holds for A1 and A2, but the filter shows only A1; STAVKA has no
    // condition and loses its current row
    ASSERT_TRUE(fs->deleteform(QStringLiteral("HDR\nSTAVKA"), QStringLiteral("broj='A'")));
    // 'A2' also meets broj='A' by the prefix rule, so it survives only because the filter hides
    // it.
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")),
              (QStringList{"A2", "B1"}));
    EXPECT_TRUE(stored(QStringLiteral("stavka"), QStringLiteral("opis")).isEmpty());

    fs->refuse.insert("beforedelete");
    fs->log.clear();
    // A refusal before the delete begins is not treated as a failed delete: the log ends with
    // beforedelete.
    EXPECT_FALSE(fs->deleteform());
    EXPECT_EQ(fs->log, QStringList{"beforedelete:HDR"});
}

TEST_F(FormSetAddDeleteTest, DeletingTheLastAndTheOnlyRow)
{
    seed({{"A1", {}}, {"B1", {}}});
    TestFormSet* fs = open();
    // After B1 is deleted there is no next row to move to, so the cursor has to step back to A1.
    // Deleting A1 as well leaves it at the end of an empty table.
    fs->movelast();
    ASSERT_TRUE(fs->deleteform());
    EXPECT_EQ(text(fs->hdr(), u"broj"), "A1") << "the new last row";
    ASSERT_TRUE(fs->deleteform());
    EXPECT_TRUE(fs->hdr().eof()) << "no row left";
    EXPECT_TRUE(stored(QStringLiteral("hdr"), QStringLiteral("broj")).isEmpty());
}

// Items that no rule deletes: the hook takes every item of the header, also those
// the items' filter hides.
class DependentsFormSet : public TestFormSet {
public:
    // The flags lack the letter D, so no rule deletes the items and the hook below has to do it.
    DependentsFormSet() : TestFormSet(QStringLiteral("MUR")) {}
    // Runs once the delete's transaction is open. Returning false fails the whole delete, and the
    // reason is passed out through error.
    bool deletedependents(const QString& a, EngineError* error) override
    {
        // The last part of the entry is 1 when a transaction is open, which lets the test prove
        // where the hook is called.
        log << QStringLiteral("deletedependents:%1:%2").arg(a).arg(datasession()->transactionLevel() > 0);
        if (a.compare(u"HDR", Qt::CaseInsensitive) != 0)
            return true;
        Cursor& c = stavka();
        // The filter is set aside so that hidden items of the header are found too, and is put
        // back below on success and on failure alike.
        const RowFilter kept = c.filter();
        c.clearFilter();
        const QString id = hdr().value(u"uq_id").text();
        const int parent = c.def().fieldIndex(u"id_parent");
        QList<qint64> gone;
        // The predicate holds copies of the key and the field index, so it does not depend on the
        // header cursor while rows are visited. The deleted record numbers are collected in gone.
        c.deleteWhere({[id, parent](const RowView& r) { return r.value(parent).text() == id; }, {}, {}}, &gone);
        // Commits just the collected records, so pending edits of other items stay pending. If the
        // deletion itself failed, the commit is skipped.
        const bool ok = c.lastError().ok() && c.commitRecords(gone);
        // The error is copied before the filter is restored, while it still belongs to the
        // deletion or the commit.
        if (!ok && error)
            *error = c.lastError();
        c.setFilter(kept);
        return ok;
    }
};

TEST_F(FormSetAddDeleteTest, RowsAFormSetDeletesWithARowGoInTheDeletesTransaction)
{
    seed({{"A1", {"a1", "a2"}}, {"B1", {"b1"}}});
    auto* fs = open<DependentsFormSet>();
    // this workstation edits the second item, which the filter then hides
    fs->stavka().skip();
    fs->stavka().setValue(u"opis", QStringLiteral("a2 moja"));
    // the items shown are only some of the header's
    fs->stavka().setFilter(*ExprFilter::forCursor(*fs->datasession(), QStringLiteral("STAVKA"),
                                                  QStringLiteral("ID_PARENT=HDR.UQ_ID AND opis='a1'")));
    fs->movefirst();
    ASSERT_EQ(walk(fs->stavka(), u"opis"), QStringList{"a1"});

    // the hidden item changed by another workstation meanwhile fails the whole delete
    changeElsewhere();
    EXPECT_FALSE(fs->deleteform());
    // The :1 confirms that the hook ran inside the transaction, so its failure takes the header's
    // deletion back as well.
    EXPECT_EQ(fs->log, (QStringList{"beforedelete:HDR", "deletedependents:HDR:1", "afterfaildelete:HDR"}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj"), QStringLiteral("broj")), (QStringList{"A1", "B1"}));
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 3) << "nothing deleted";
    EXPECT_EQ(fs->stavka().pendingCount(), 1) << "the edit is pending as before";
    EXPECT_EQ(sink.entries().size(), 1) << "the clerk is told why";

    // the edit given up, the header goes with all its items and the other header keeps its own
    fs->stavka().revert();
    fs->movefirst();
    fs->log.clear();
    ASSERT_TRUE(fs->deleteform());
    // The second entry of the log, right after beforedelete, is again the hook running in an open
    // transaction.
    EXPECT_EQ(fs->log.value(1), "deletedependents:HDR:1");
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("broj")), QStringList{"B1"});
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")), QStringList{"b1"});
}

} // namespace
