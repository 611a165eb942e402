// Save and revert of the form set: the save order with its scripts and hooks, the
// one transaction over header and items, and what a refused or failed save leaves.

#include "tests/framework/FormSetFixture.h"

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

class FormSetSaveTest : public FormSetTest {
protected:
    void addScript(const QString& id, const QString& code)
    {
        addRow(QStringLiteral("scripts"), u"script_id", id, u"scr_code", code);
    }
};

struct SaveCase {
    const char* name;
    bool beforeScript;        // the BEFORESAVE script's answer
    const char* refuse;       // hook refusing, or ""
    bool controlAccepts;
    bool afterScript;
    bool result;
    bool written;
    QStringList log;
};

TEST_F(FormSetSaveTest, SaveRunsScriptsHooksCheckAndCommitInOrder)
{
    const QStringList all{"script:BS", "beforesave:HDR", "check:box", "script:AS", "aftersave:HDR"};
    const SaveCase cases[] = {
        {"everything allows", true, "", true, true, true, true, all},
        {"BEFORESAVE script refuses", false, "", true, true, false, false, {"script:BS", "aftersavefail:HDR"}},
        {"beforesave refuses", true, "beforesave", true, true, false, false,
         {"script:BS", "beforesave:HDR", "aftersavefail:HDR"}},
        {"edited box refuses", true, "", false, true, false, false,
         {"script:BS", "beforesave:HDR", "check:box", "aftersavefail:HDR"}},
        {"AFTERSAVE script refuses", true, "", true, false, false, true,
         {"script:BS", "beforesave:HDR", "check:box", "script:AS"}},
        {"aftersave refuses", true, "aftersave", true, true, false, true, all},
    };
    seed({{"A1", {}}});
    int n = 0;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QStringLiteral("K%1").arg(++n);
        addScript(tag + QStringLiteral(";ULAZ;BEFORESAVE"),
                  QStringLiteral("local f = ... ; f:message('BS') ; f:setfield('hdr', 'naziv', f:property('citem_id')) ; return %1")
                      .arg(c.beforeScript ? "true" : "false"));
        addScript(tag + QStringLiteral(";ULAZ;AFTERSAVE"),
                  QStringLiteral("local f = ... ; f:message('AS') ; return %1").arg(c.afterScript ? "true" : "false"));
        TestFormSet* fs = open();
        fs->citem_id = tag;
        if (*c.refuse)
            fs->refuse.insert(QString::fromUtf8(c.refuse));
        auto* box = new FakeBox(fs->frmData(), &fs->log);
        box->updated = true;
        box->accept = c.controlAccepts;
        fs->frmData()->setlupdated(true);
        fs->hdr().setValue(u"iznos", Value(*Decimal::parse(u"12.50")));

        EXPECT_EQ(fs->saveform(), c.result);
        EXPECT_EQ(fs->log, c.log);
        EXPECT_FALSE(fs->lintask) << "the lock is free again";
        const bool committed = !fs->hdr().hasPendingChanges();
        EXPECT_EQ(committed, c.written);
        EXPECT_EQ(fs->frmData()->lupdated(), !c.written) << "the edited marks go only with a commit";
        if (c.written) {
            EXPECT_EQ(box->color, QColor(Qt::black));
            EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{tag})
                << "the script's setfield is saved with the row";
        }
        fs->release();
        flush();
        // back to the seeded row for the next case
        DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        s.cursor(u"hdr")->setBufferMode(5);
        s.cursor(u"hdr")->goTop();
        s.cursor(u"hdr")->setValue(u"naziv", QStringLiteral("Naziv A1"));
        ASSERT_TRUE(s.cursor(u"hdr")->commit());
    }
}

TEST_F(FormSetSaveTest, HooksGetTheAliasListAsWrittenWhileEveryAliasIsCommitted)
{
    seed({{"A1", {"s1"}}});
    TestFormSet* fs = open(nullptr, QString());   // no rule: items are saved only when named
    fs->hdr().setValue(u"naziv", QStringLiteral("novo"));
    fs->stavka().setValue(u"opis", QStringLiteral("nova"));
    ASSERT_TRUE(fs->saveform(QStringLiteral("HDR;STAVKA")));
    EXPECT_EQ(fs->log, (QStringList{"beforesave:HDR;STAVKA", "aftersave:HDR;STAVKA"}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{"novo"});
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")), QStringList{"nova"});

    fs->log.clear();
    fs->hdr().setValue(u"naziv", QStringLiteral("opet"));
    ASSERT_TRUE(fs->saveform());
    EXPECT_EQ(fs->log, (QStringList{"beforesave:HDR", "aftersave:HDR"})) << "no argument: cdatasource";
}

TEST_F(FormSetSaveTest, StaleItemFailsTheHeaderSaveWithNothingWrittenAndEditsPending)
{
    seed({{"A1", {"s1", "s2"}}});
    TestFormSet* fs = open();   // HDR rules STAVKA with U
    fs->hdr().setValue(u"naziv", QStringLiteral("moje zaglavlje"));
    fs->stavka().setValue(u"opis", QStringLiteral("moja stavka"));
    fs->frmData()->setcaption(QStringLiteral("Unos"));
    fs->frmData()->setlupdated(true);

    // another workstation changes the first item and commits
    std::unique_ptr<Database> other = tdb.openAnother();
    {
        DataSession s(*other);
        s.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
        Cursor& c = *s.cursor(u"stavka");
        c.setBufferMode(5);
        c.setOrder(QStringLiteral("parent"));
        c.goTop();
        c.setValue(u"opis", QStringLiteral("tuđa stavka"));
        ASSERT_TRUE(c.commit());
    }

    EXPECT_FALSE(fs->frmData()->saveform());
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{"Naziv A1"})
        << "the header written first was rolled back";
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis"), QStringLiteral("parent")),
              (QStringList{"tuđa stavka", "s2"}));
    EXPECT_TRUE(fs->hdr().hasPendingChanges());
    EXPECT_TRUE(fs->stavka().hasPendingChanges());
    EXPECT_EQ(text(fs->hdr(), u"naziv"), "moje zaglavlje");
    EXPECT_EQ(text(fs->stavka(), u"opis"), "moja stavka");
    EXPECT_EQ(fs->frmData()->caption(), "* Unos");
    EXPECT_TRUE(fs->log.contains("aftersavefail:HDR"));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"promijenjen"));
    EXPECT_TRUE(sink.entries()[0].text.contains(u"na drugoj radnoj stanici"));

    // the clerk gives up the edits: the item comes back as the other workstation left it
    ASSERT_TRUE(fs->frmData()->revertform());
    EXPECT_FALSE(fs->hdr().hasPendingChanges());
    EXPECT_FALSE(fs->stavka().hasPendingChanges()) << "R reverts the items";
    EXPECT_EQ(fs->frmData()->caption(), "Unos");
}

// A form set that writes the count of its pending items into the header inside the
// write, and writes the header itself when an item is written.
class WritingFormSet : public TestFormSet {
public:
    std::function<bool(const QString&)> write;
    bool beforewrite(const QString& a) override
    {
        log << QStringLiteral("beforewrite:") + a + QStringLiteral(" visible items ") +
                   QString::number(stavka().count());
        return !refuse.contains(QStringLiteral("beforewrite")) && (!write || write(a));
    }
};

TEST_F(FormSetSaveTest, BeforeWriteRunsInsideTheWriteOfASaveOrADelete)
{
    seed({{"A1", {"s1", "s2"}}});
    auto* fs = open<WritingFormSet>();
    const auto storedTotal = [this] {
        DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        s.cursor(u"hdr")->goTop();
        return s.cursor(u"hdr")->value(u"iznos").number();
    };
    auto* box = new FakeBox(fs->frmData(), &fs->log);
    fs->write = [fs](const QString& a) {
        EXPECT_EQ(fs->datasession()->transactionLevel(), 1) << "inside the write's transaction";
        fs->hdr().setValue(u"iznos", Value(Decimal(fs->stavka().count())));
        // an item names its header, which is written with it
        return a != u"STAVKA" || fs->datasave(QStringLiteral("HDR"));
    };

    // a header save: after the checks, before the rows; the items by the rule
    box->updated = true;
    fs->stavka().setValue(u"opis", QStringLiteral("s1 nova"));
    ASSERT_TRUE(fs->saveform());
    EXPECT_EQ(fs->log, (QStringList{"beforesave:HDR", "check:box", "beforewrite:HDR visible items 2", "aftersave:HDR"}));
    EXPECT_EQ(storedTotal(), Decimal(2));
    EXPECT_TRUE(stored(QStringLiteral("stavka"), QStringLiteral("opis")).contains("s1 nova"));

    // an item save writes its header from the hook, once
    fs->log.clear();
    fs->stavka().append();
    fs->stavka().setValue(u"id_parent", fs->hdr().value(u"uq_id"));
    ASSERT_TRUE(fs->saveform(QStringLiteral("STAVKA")));
    EXPECT_EQ(fs->log, (QStringList{"beforesave:STAVKA", "beforewrite:STAVKA visible items 3", "aftersave:STAVKA"}));
    EXPECT_EQ(storedTotal(), Decimal(3));
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 3);

    // a refusal rolls the write back, and with it what the hook put into the buffers
    fs->log.clear();
    fs->refuse.insert(QStringLiteral("beforewrite"));
    fs->stavka().append();
    fs->stavka().setValue(u"id_parent", fs->hdr().value(u"uq_id"));
    EXPECT_FALSE(fs->saveform(QStringLiteral("STAVKA")));
    EXPECT_EQ(fs->log.last(), "aftersavefail:STAVKA");
    EXPECT_EQ(fs->hdr().value(u"iznos").number(), Decimal(3)) << "the buffered total is back";
    EXPECT_FALSE(fs->hdr().hasPendingChanges());
    EXPECT_EQ(fs->stavka().pendingCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 3);
    ASSERT_TRUE(fs->revertform(QStringLiteral("STAVKA")));

    // a delete: the rows are marked deleted when the hook runs, and go with what it writes
    fs->log.clear();
    fs->stavka().goTop();
    EXPECT_FALSE(fs->deleteform(QStringLiteral("STAVKA")));
    EXPECT_EQ(fs->log, (QStringList{"beforedelete:STAVKA", "beforewrite:STAVKA visible items 2", "afterfaildelete:STAVKA"}));
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 3) << "a refusal keeps the row";
    EXPECT_EQ(fs->hdr().value(u"iznos").number(), Decimal(3));
    fs->refuse.clear();
    fs->log.clear();
    ASSERT_TRUE(fs->deleteform(QStringLiteral("STAVKA")));
    EXPECT_EQ(fs->log.value(1), "beforewrite:STAVKA visible items 2");
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")).size(), 2);
    EXPECT_EQ(storedTotal(), Decimal(2));

    // a header delete runs the hook once, for the header, after its items went
    fs->log.clear();
    ASSERT_TRUE(fs->deleteform());
    EXPECT_EQ(fs->log.value(1), "beforewrite:HDR visible items 0");
    EXPECT_EQ(fs->log.filter(QStringLiteral("beforewrite")).size(), 1);
    EXPECT_TRUE(stored(QStringLiteral("hdr"), QStringLiteral("broj")).isEmpty());
}

TEST_F(FormSetSaveTest, AnErrorInsideAHookIsSwallowed)
{
    seed({{"A1", {}}});
    TestFormSet* fs = open();
    fs->inHook = [](const QString& hook) {
        if (hook == u"beforesave")
            throw std::runtime_error("kvar u kukici");
    };
    fs->hdr().setValue(u"naziv", QStringLiteral("novo"));
    EXPECT_TRUE(fs->saveform());
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{"novo"});
    EXPECT_FALSE(fs->lintask);
}

TEST_F(FormSetSaveTest, SavingAnAliasThatIsNotOpenFailsAndRollsBack)
{
    seed({{"A1", {}}});
    TestFormSet* fs = open();
    fs->hdr().setValue(u"naziv", QStringLiteral("novo"));
    EXPECT_FALSE(fs->saveform(QStringLiteral("HDR\nNEMA")));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{"Naziv A1"});
    EXPECT_TRUE(fs->hdr().hasPendingChanges());
    EXPECT_EQ(fs->datasession()->transactionLevel(), 0);
}

TEST_F(FormSetSaveTest, RevertRunsItsHooksAndRemovesNewRows)
{
    seed({{"A1", {"s1"}}});
    TestFormSet* fs = open();
    fs->refuse.insert("beforerevert");
    fs->frmData()->setcaption(QStringLiteral("Unos"));
    fs->frmData()->setlupdated(true);
    fs->hdr().append();
    EXPECT_FALSE(fs->revertform());
    EXPECT_EQ(fs->hdr().pendingCount(), 1) << "a refused revert changes nothing";
    EXPECT_EQ(fs->frmData()->caption(), "* Unos");
    EXPECT_FALSE(fs->frmData()->revertform());
    EXPECT_EQ(fs->hdr().pendingCount(), 1);
    EXPECT_EQ(fs->frmData()->caption(), "Unos") << "the form's own hooks allowed: its mark goes";
    fs->frmData()->setlupdated(true);

    fs->refuse.clear();
    fs->log.clear();
    ASSERT_TRUE(fs->frmData()->revertform());
    EXPECT_EQ(fs->log, (QStringList{"beforerevert:HDR", "afterrevert:HDR"}));
    EXPECT_EQ(walk(fs->hdr(), u"broj"), QStringList{"A1"}) << "the never-saved row is gone";
    EXPECT_EQ(fs->frmData()->caption(), "Unos");
}

TEST_F(FormSetSaveTest, MemberRevertReadsItsMemoGridsAfterTheDataRevert)
{
    seed({{"A1", {}}});
    TestFormSet* fs = open();
    FakeMemoGrid grid(fs->datasession(), QStringLiteral("HDR"), QStringLiteral("napomena"));
    fs->frmData()->addmemogrid(&grid);
    fs->frmData()->addmemogrid(nullptr);   // empty elements are skipped

    // a failed save writes the grid's rows into the buffered memo
    fs->refuse.insert("beforesave");
    grid.rows = QStringLiteral("  1,00/EUR/\r");
    EXPECT_FALSE(fs->frmData()->saveform());
    EXPECT_EQ(grid.writes, 1);
    EXPECT_EQ(fs->hdr().value(u"napomena").text(), grid.rows);

    ASSERT_TRUE(fs->frmData()->revertform());
    EXPECT_EQ(grid.rows, QString()) << "the grid shows the memo as last saved";
}

TEST_F(FormSetSaveTest, ProcDataEntryWalksEveryFormAndStopsAtTheFirstRefusal)
{
    TestFormSet* fs = open();
    QStringList log;
    auto* page = new QWidget(fs->frmBrowse());
    auto* inner = new FakeBox(page, &log, QStringLiteral("inner"));
    auto* clean = new FakeBox(fs->frmBrowse(), &log, QStringLiteral("clean"));
    auto* refusing = new FakeBox(fs->frmData(), &log, QStringLiteral("refusing"));
    auto* after = new FakeBox(fs->frmData(), &log, QStringLiteral("after"));
    inner->updated = true;
    refusing->updated = true;
    refusing->accept = false;
    after->updated = true;
    (void)clean;

    EXPECT_FALSE(fs->procdataentry());
    EXPECT_EQ(log, (QStringList{"check:inner", "check:refusing"})) << "clean boxes are not checked";
    EXPECT_EQ(refusing->color, QColor(Qt::red));
    EXPECT_TRUE(refusing->updated);

    refusing->accept = true;
    log.clear();
    EXPECT_TRUE(fs->procdataentry(fs->frmData()));
    EXPECT_EQ(log, (QStringList{"check:refusing", "check:after"}));
}

// The controls a check and a clear go over are those below the form now: boxes made,
// moved in or out of the form and deleted after a first walk, in the walk's order.
TEST_F(FormSetSaveTest, TheControlsOfAFormAreThoseBelowItAfterItsWidgetsChange)
{
    TestFormSet* fs = open();
    xfrmstd* form = fs->frmData();
    QStringList log;
    auto* first = new FakeBox(form, &log, QStringLiteral("first"));
    first->updated = true;
    EXPECT_TRUE(fs->procdataentry(form));
    EXPECT_EQ(log, QStringList{"check:first"});

    auto* page = new QWidget(form);
    auto* made = new FakeBox(page, &log, QStringLiteral("made"));
    auto* gone = new FakeBox(page, &log, QStringLiteral("gone"));
    auto* away = new FakeBox(form, &log, QStringLiteral("away"));
    auto* later = new QWidget;
    auto* movedIn = new FakeBox(later, &log, QStringLiteral("movedin"));
    for (FakeBox* b : {first, made, gone, away, movedIn})
        b->updated = true;
    log.clear();
    EXPECT_TRUE(fs->procdataentry(form));
    EXPECT_EQ(log, (QStringList{"check:first", "check:made", "check:gone", "check:away"}));

    delete gone;
    auto outside = std::make_unique<QWidget>();
    away->setParent(outside.get());
    later->setParent(page);
    for (FakeBox* b : {first, made, away, movedIn})
        b->updated = true;
    log.clear();
    EXPECT_TRUE(fs->procdataentry(form));
    EXPECT_EQ(log, (QStringList{"check:first", "check:made", "check:movedin"}));

    auto* last = new FakeBox(movedIn, &log, QStringLiteral("last"));
    last->updated = true;
    DataTask::cleareditstate(form);
    for (FakeBox* b : {first, made, movedIn, last}) {
        EXPECT_FALSE(b->updated);
        EXPECT_EQ(b->color, QColor(Qt::black));
    }
    EXPECT_TRUE(away->updated) << "a box taken out of the form is left as it is";
}

} // namespace
