// The form sets of the application's shared data session: the single-form form set
// with its save and revert over a whole list of aliases, its result return and its
// error handler; and the browse/data form set working in the shared session.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xtxtbase.h"
#include "framework/forms/xfrmsetdataprint.h"
#include "framework/forms/xfrmsetmemstd.h"
#include "framework/forms/xfrmstm.h"

#include <stdexcept>

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

// Writes what its hooks are asked into a log; the hooks named in `refuse` answer
// false and those in `fail` throw.
class MemFormSet : public xfrmsetmemstd {
public:
    // Entries read "hook:list", or just the hook's name when there is no list. A FakeBox can be
    // given this same log, which shows its check in order among the hooks.
    QStringList log;
    QSet<QString> refuse;
    QSet<QString> fail;

    bool beforesave(const QString& l) override { return hook(u"beforesave", l); }
    bool aftersave(const QString& l) override { return hook(u"aftersave", l); }
    bool aftersavefail(const QString& l) override { return hook(u"aftersavefail", l); }
    bool beforerevert(const QString& l) override { return hook(u"beforerevert", l); }
    bool afterrevert(const QString& l) override { return hook(u"afterrevert", l); }
    bool beforerefresh() override { return hook(u"beforerefresh", QString()); }
    bool afterrefresh() override { return hook(u"afterrefresh", QString()); }

private:
    // The call is logged before the hook throws or refuses, so a failing hook still leaves its
    // entry. A name in both sets throws, because fail is looked at first. For example, beforesave
    // for HDR logs "beforesave:HDR", while beforerefresh logs only its name.
    bool hook(const char16_t* name, const QString& list)
    {
        const QString h = QString::fromUtf16(name);
        log << (list.isEmpty() ? h : h + u':' + list);
        if (fail.contains(h))
            throw std::runtime_error("kvar u kukici");
        return !refuse.contains(h);
    }
};

class SharedSessionFormSetTest : public FormSetTest {
protected:
    // Two headers, A1 with the item s1 and A2 with none. The tests read their names back as "Naziv
    // A1" and "Naziv A2".
    SharedSessionFormSetTest() { ids = seed({{"A1", {"s1"}}, {"A2", {}}}); }
    // Release comes first, then flush(), and the last loop deletes what is still alive. This body
    // runs before the base class destructor, so the form sets are gone before the rest of the
    // fixture is taken down.
    ~SharedSessionFormSetTest() override
    {
        for (const QPointer<MemFormSet>& fs : mems)
            if (fs)
                fs->release();
        flush();
        for (const QPointer<MemFormSet>& fs : mems)
            delete fs.data();
    }

    DataSession& shared() { return *FrameworkContext::instance().defaultSession(); }
    // The result is dereferenced unchecked, so the alias must be open. The same holds for the
    // default session in shared().
    Cursor& cursor(QStringView alias) { return *shared().cursor(alias); }
    // Opens a table of the shared session the framework's way.
    void openShared(const QString& table, const QString& alias)
    {
        ASSERT_TRUE(DataFunc::DBOpenAlias(shared(), QStringLiteral("data!") + table, alias));
        // Ordering hdr by broj makes goTop() land on A1, and the tests count on that row being the
        // current one. The choice goes by the table name, not by the alias.
        cursor(alias).setOrder(table == u"hdr" ? QStringLiteral("broj") : QString());
        cursor(alias).goTop();
    }
    // The log is emptied after Init(), so a test sees only the hooks its own calls set off. The
    // form set is also noted in mems, which lets the destructor clean up even when an assertion
    // ends the test early.
    MemFormSet* openMem(CtrlArray* params = nullptr)
    {
        auto* fs = new MemFormSet;
        mems << fs;
        EXPECT_TRUE(fs->Init(params));
        fs->log.clear();
        return fs;
    }
    // An edited box on Form1.
    FakeBox* editedBox(MemFormSet* fs, QStringList* log = nullptr)
    {
        auto* b = new FakeBox(fs->Form1(), log);
        // This flag is what brings the box into the save's check. A box without it leaves no
        // "check:box" entry, as the test with the other workstation shows.
        b->updated = true;
        return b;
    }

    QStringList ids;
    // QPointers, because a released form set can be destroyed before the fixture ends, and its
    // entry must then read null instead of dangling.
    QList<QPointer<MemFormSet>> mems;
};

TEST_F(SharedSessionFormSetTest, NothingOpenSavesAndRevertsWithoutAHook)
{
    // With no table open the list of used aliases is empty, and there is nothing to save. A list
    // of blanks counts as empty too. Both calls report success without asking a hook.
    MemFormSet* fs = openMem();
    EXPECT_EQ(fs->getallused(), QString());
    EXPECT_TRUE(fs->saveform());
    EXPECT_TRUE(fs->revertform(QStringLiteral("  ")));
    EXPECT_TRUE(fs->log.isEmpty());
}

TEST_F(SharedSessionFormSetTest, WithoutAListEveryOpenTableIsSavedWithOneCallOfEachHook)
{
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    openShared(QStringLiteral("stavka"), QStringLiteral("STAVKA"));
    MemFormSet* fs = openMem();
    // The box writes into the form set's own log, so the expected list below also fixes the moment
    // of its check: after beforesave and before aftersave.
    FakeBox* box = editedBox(fs, &fs->log);
    cursor(u"HDR").setValue(u"naziv", QStringLiteral("novo zaglavlje"));
    cursor(u"STAVKA").setValue(u"opis", QStringLiteral("nova stavka"));

    const QString all = fs->getallused();
    QStringList items;
    // Items are numbered from 1, and a position past the end gives no value, which ends the loop.
    for (int i = 1; std::optional<QString> item = fs->getitem(all, i); ++i)
        items << *item;
    EXPECT_EQ(items, shared().aliases()) << "getitem reads the list getallused gives";
    EXPECT_TRUE(items.contains(u"HDR") && items.contains(u"STAVKA"));
    ASSERT_TRUE(fs->saveform());
    EXPECT_EQ(fs->log, (QStringList{"beforesave:" + all, "check:box", "aftersave:" + all}));
    // Only the current row, A1, was edited, so A2 keeps its seeded name.
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
              (QStringList{"novo zaglavlje", "Naziv A2"}));
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")), QStringList{"nova stavka"});
    EXPECT_EQ(box->color, QColor(Qt::black));
    EXPECT_FALSE(cursor(u"HDR").hasPendingChanges());
}

TEST_F(SharedSessionFormSetTest, ARefusalStopsTheSaveBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        // The test for an empty name looks at the first character, so this must be "" and never a
        // null pointer.
        const char* refuse;      // hook answering false, or ""
        bool boxAccepts;
        QStringList log;
    };
    const Case cases[] = {
        {"beforesave refuses", "beforesave", true, {"beforesave:HDR"}},
        {"the edited box refuses", "", false, {"beforesave:HDR", "check:box"}},
    };
    // Opened once for both cases. A refused save keeps the edit, so the second case starts with
    // the change from the first still pending and sets the same text again.
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemFormSet* fs = openMem();
        if (*c.refuse)
            fs->refuse.insert(QString::fromUtf8(c.refuse));
        FakeBox* box = editedBox(fs, &fs->log);
        box->accept = c.boxAccepts;
        cursor(u"HDR").setValue(u"naziv", QStringLiteral("ne piše se"));
        EXPECT_FALSE(fs->saveform(QStringLiteral("HDR")));
        // In the first case the box isn't even asked. In the second, beforesave has agreed and the
        // box then stops the save.
        EXPECT_EQ(fs->log, c.log) << "no commit, no aftersave, no aftersavefail";
        EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
                  (QStringList{"Naziv A1", "Naziv A2"}));
        EXPECT_TRUE(cursor(u"HDR").hasPendingChanges());
        fs->release();
    }
}

TEST_F(SharedSessionFormSetTest, ARowChangedElsewhereRollsTheWholeListBackAndKeepsTheEdits)
{
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    openShared(QStringLiteral("stavka"), QStringLiteral("STAVKA"));
    MemFormSet* fs = openMem();
    // a box the check passes over keeps its colour until the edits are saved or reverted
    auto* box = new FakeBox(fs->Form1());
    cursor(u"HDR").setValue(u"naziv", QStringLiteral("moje zaglavlje"));
    cursor(u"STAVKA").setValue(u"opis", QStringLiteral("moja stavka"));

    // another workstation changes the item and commits
    std::unique_ptr<Database> other = tdb.openAnother();
    {
        // The second session lives only inside this block, so it is gone before the shared session
        // tries to save. Its commit stays in the database and causes the conflict.
        DataSession s(*other);
        s.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
        Cursor& c = *s.cursor(u"stavka");
        c.setBufferMode(5);
        c.goTop();
        c.setValue(u"opis", QStringLiteral("tuđa stavka"));
        ASSERT_TRUE(c.commit());
    }

    // The order matters: HDR can be written without trouble and STAVKA then fails. With STAVKA
    // first, an unchanged header would not prove a rollback, since it might never have been
    // written.
    const QString list = QStringLiteral("HDR;STAVKA");
    EXPECT_FALSE(fs->saveform(list));
    EXPECT_EQ(fs->log, (QStringList{"beforesave:" + list, "aftersavefail:" + list}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
              (QStringList{"Naziv A1", "Naziv A2"}))
        << "the header written first was rolled back";
    // The other workstation's text survives; the failed save must not overwrite it.
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis")), QStringList{"tuđa stavka"});
    // The rollback concerns the database only. Both cursors still hold the user's texts as pending
    // changes, so the work isn't lost and can be saved again or given up.
    EXPECT_EQ(text(cursor(u"HDR"), u"naziv"), "moje zaglavlje");
    EXPECT_EQ(text(cursor(u"STAVKA"), u"opis"), "moja stavka");
    EXPECT_TRUE(cursor(u"HDR").hasPendingChanges());
    // Blue marks edits that are still unsaved. The box turns black only after the revert below.
    EXPECT_EQ(box->color, QColor(Qt::blue));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].text.contains(u"na drugoj radnoj stanici"));

    // the clerk gives the edits up
    fs->log.clear();
    EXPECT_TRUE(fs->revertform(list));
    EXPECT_EQ(fs->log, (QStringList{"beforerevert:" + list, "afterrevert:" + list}));
    EXPECT_FALSE(cursor(u"HDR").hasPendingChanges());
    EXPECT_FALSE(cursor(u"STAVKA").hasPendingChanges());
    // The revert brings back the stored value, the seeded name, because the header never got past
    // the rollback.
    EXPECT_EQ(text(cursor(u"HDR"), u"naziv"), "Naziv A1");
    EXPECT_EQ(box->color, QColor(Qt::black));
}

TEST_F(SharedSessionFormSetTest, AListNamingATableThatIsNotOpenFailsAndRollsBack)
{
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    MemFormSet* fs = openMem();
    cursor(u"HDR").setValue(u"naziv", QStringLiteral("ne piše se"));
    // HDR is open and comes first, NEMA is not open. The failure therefore comes after the
    // header's turn, and the stored names show that nothing of it remained.
    EXPECT_FALSE(fs->saveform(QStringLiteral("HDR;NEMA")));
    EXPECT_EQ(fs->log, (QStringList{"beforesave:HDR;NEMA", "aftersavefail:HDR;NEMA"}));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
              (QStringList{"Naziv A1", "Naziv A2"}));
    EXPECT_TRUE(cursor(u"HDR").hasPendingChanges());
    EXPECT_FALSE(fs->datarevert(QStringLiteral("NEMA")));
    EXPECT_TRUE(cursor(u"HDR").hasPendingChanges()) << "nothing after the failure is reverted";

    fs->log.clear();
    // A refused beforerevert ends the call at once: the result is false, afterrevert is not called
    // and the edit stays pending.
    fs->refuse.insert(QStringLiteral("beforerevert"));
    EXPECT_FALSE(fs->revertform(QStringLiteral("HDR")));
    EXPECT_EQ(fs->log, QStringList{"beforerevert:HDR"});
    EXPECT_TRUE(cursor(u"HDR").hasPendingChanges());
}

TEST_F(SharedSessionFormSetTest, AnErrorInAHookIsShownTwoSecondsAndTheSaveGoesOn)
{
    // The numbers are padded on the left with blanks: 1 follows the equals sign after five blanks,
    // and 123 follows "liniji" after four. The handler's message below must have the same layout.
    EXPECT_EQ(xfrmsetmemstd::errortext(1, QStringLiteral("saveform"), 123),
              QStringLiteral("IMAMO ERROR kod=     1\nu metodi saveform u liniji    123"));
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    MemFormSet* fs = openMem();
    // The hook throws instead of answering. Unlike an answer of false, which stops the save, the
    // exception is reported and the row is still written.
    fs->fail.insert(QStringLiteral("beforesave"));
    cursor(u"HDR").setValue(u"naziv", QStringLiteral("ipak spremljeno"));
    EXPECT_TRUE(fs->saveform(QStringLiteral("HDR")));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
              (QStringList{"ipak spremljeno", "Naziv A2"}));
    ASSERT_EQ(sink.entries().size(), 1);
    const MessageSink::Entry& e = sink.entries()[0];
    EXPECT_TRUE(e.isWait);
    EXPECT_EQ(e.seconds, 2);
    EXPECT_TRUE(e.text.startsWith(u"IMAMO ERROR kod=     1\nu metodi saveform u liniji ")) << e.text.toStdString();
    // The line number changes whenever the source does, so only its presence is checked. The
    // section after the last blank is the number, and toInt() gives 0 for text that isn't one.
    EXPECT_GT(e.text.section(u' ', -1).toInt(), 0);
}

TEST_F(SharedSessionFormSetTest, StartModesRefreshAndRelease)
{
    // The hidden modes show how the name is compared: "stealthy" is hidden like "STEALTH", so
    // neither letter case nor the extra letter matters. The other modes, the empty one included,
    // show the form.
    const struct {
        const char* mode;
        bool shown;
    } modes[] = {{"", true}, {"BROWSE", true}, {"DATAENTRY", true}, {"VISIBLE", true}, {"STEALTH", false},
                 {"stealthy", false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        CtrlArray p = CtrlArray::make(20);
        p.fill(QStringLiteral("StartMode"), Value(QString::fromLatin1(m.mode)));
        MemFormSet* fs = openMem(&p);
        EXPECT_EQ(fs->Form1()->visible(), m.shown);
        EXPECT_EQ(fs->lvisible, m.shown);
        fs->release();
    }
    // The form sets released in the loop get to finish going away before the next one is opened.
    flush();

    MemFormSet* fs = openMem();
    EXPECT_TRUE(fs->refreshform());
    EXPECT_EQ(fs->log, (QStringList{"beforerefresh", "afterrefresh"}));
    fs->log.clear();
    // A refusal ends the refresh with false, and afterrefresh is not called.
    fs->refuse.insert(QStringLiteral("beforerefresh"));
    EXPECT_FALSE(fs->refreshform());
    EXPECT_EQ(fs->log, QStringList{"beforerefresh"});

    // a linked object goes with the form set; the caller's slot is emptied
    FakeLookupCaller caller;
    CtrlArray p = CtrlArray::make(20);
    // The caller travels as the object beside an empty value. Opening the picker then fills the
    // caller's oLookUpObject, the slot that release() has to empty again.
    p.fill(QStringLiteral("Caller_ID"), Value(), &caller);
    p.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("Lookup")));
    QPointer<MemFormSet> picker = openMem(&p);
    EXPECT_EQ(caller.oLookUpObject.data(), picker.data());
    // Created without a parent, so nothing but the picker can be what destroys it.
    QPointer<QObject> linked = new QObject;
    picker->olinkedobject = linked;
    QPointer<xfrmstm> form = picker->Form1();
    picker->release();
    // Both directions of the link are cut as soon as release() returns. The destruction of the
    // objects is checked only after flush().
    EXPECT_EQ(caller.oLookUpObject.data(), nullptr);
    EXPECT_EQ(picker->caller_id.data(), nullptr);
    flush();
    EXPECT_FALSE(picker);
    EXPECT_FALSE(linked);
    EXPECT_FALSE(form);
}

TEST_F(SharedSessionFormSetTest, TheCurrentRowGoesBackIntoTheBoxThatAsked)
{
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));
    FieldDef naziv = FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 30);
    // The target of the lookup: a cursor with one field, to which the box is bound through its
    // controlsource.
    ASSERT_TRUE(shared().createCursor(QStringLiteral("CILJ"), {naziv}));
    // The returned value needs a row to be written into.
    cursor(u"CILJ").append();

    // the box of a stand-alone form of the shared session
    auto* form = new xfrmstd;
    form->setObjectName(QStringLiteral("frmcilj"));
    auto* box = new xtxtbase(form);
    box->controlsource = QStringLiteral("CILJ.naziv");
    box->Init(QString());
    // Names the field of the result that belongs in this box; the picker returns a whole row, of
    // which the box takes naziv.
    box->lookup_retfld = QStringLiteral("naziv");
    box->setlCanProcLookUp(true);

    CtrlArray p = CtrlArray::make(20);
    p.fill(QStringLiteral("Caller_ID"), Value(), box);
    p.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("LOOKUP")));
    p.fill(QStringLiteral("RetMode"), Value(QStringLiteral("RC")));
    p.fill(QStringLiteral("datasource"), Value(QStringLiteral("HDR")));
    QPointer<MemFormSet> fs = openMem(&p);
    EXPECT_EQ(box->oLookUpObject.data(), fs.data());
    // Moves from A1 to A2 in the order of broj. The result must come from the row that is current
    // at the time of the return, not from the one at opening.
    cursor(u"HDR").skip(1);

    ValueArray rc;
    // In RC mode the call gives 1. Row 0 of the result holds the field names in capitals, here
    // NAZIV in column 2, and row 1 holds the values.
    EXPECT_EQ(fs->getdata(Value(), rc), 1);
    EXPECT_EQ(rc.at(0, 2), Value(QStringLiteral("NAZIV")));
    fs->returnresult();
    EXPECT_EQ(box->nLookUpRetCnt, 1);
    EXPECT_EQ(box->value().text().trimmed(), "Naziv A2");
    // The value goes through the box into the field it is bound to, so both the box and CILJ must
    // show it.
    EXPECT_EQ(text(cursor(u"CILJ"), u"naziv"), "Naziv A2");
    // A return that the box accepted also closes the picker, and the box's slot is emptied with
    // it.
    EXPECT_TRUE(fs->isreleased()) << "EXIT";
    EXPECT_EQ(box->oLookUpObject.data(), nullptr);

    // a box that takes nothing now: the picker says so and stays
    box->setlCanProcLookUp(false);
    CtrlArray q = CtrlArray::make(20);
    q.fill(QStringLiteral("Caller_ID"), Value(), box);
    q.fill(QStringLiteral("RetMode"), Value(QStringLiteral("FLD:broj")));
    q.fill(QStringLiteral("datasource"), Value(QStringLiteral("HDR")));
    MemFormSet* stay = openMem(&q);
    stay->returnresult();
    EXPECT_FALSE(stay->isreleased());
    ASSERT_FALSE(sink.entries().isEmpty());
    // Only the last message is compared, so earlier ones in the sink don't matter.
    EXPECT_EQ(sink.entries().last().text, "Nema vraćanja rezultata");
    ValueArray fld;
    // In FLD mode the call gives 0, and the value of the named field stands in row 1, column 0. It
    // is still A2, because the shared cursor kept its place when the second picker opened.
    EXPECT_EQ(stay->getdata(Value(), fld), 0);
    EXPECT_EQ(fld.at(1, 0).text().trimmed(), "A2");
    // The form isn't in mems, so the destructor would not remove it.
    delete form;
}

// The browse/data form set of the shared session opens its table beside a
// stand-alone form that has it open already; going, it leaves the table open for
// the form.
class SharedHdrFormSet : public xfrmsetdataprint {
public:
    SharedHdrFormSet() { cdatasource = QStringLiteral("HDR"); }

protected:
    // Each successful open here is matched by the close in unload(). The session counts opens of
    // an alias, so closing gives back only this form set's share.
    bool load() override { return DataFunc::DBOpenAlias(*datasession(), QStringLiteral("data!hdr"), QStringLiteral("HDR")); }
    void unload() override { DataFunc::DBCloseAlias(*datasession(), QStringLiteral("HDR")); }
};

TEST_F(SharedSessionFormSetTest, ThePrintFormSetLeavesTheSharedSessionAndItsOpensToTheOthers)
{
    DataSession& s = shared();
    // Two settings with values chosen to tell the cases apart: opening the form set must change
    // the point to a comma and leave the retries at 5.
    s.settings().point = u'.';
    s.settings().lockRetries = 5;
    auto* form = new xfrmstd;
    ASSERT_EQ(form->datasession(), &s);
    // This is the form's open of HDR, made before the form set adds its own. It has to be closed
    // separately at the end.
    openShared(QStringLiteral("hdr"), QStringLiteral("HDR"));

    QPointer<SharedHdrFormSet> fs = open<SharedHdrFormSet>();
    ASSERT_EQ(fs->datasession(), &s);
    EXPECT_TRUE(fs->sharedsession());
    EXPECT_EQ(s.settings().point, u',') << "the SET block acts on the shared session";
    EXPECT_EQ(s.settings().lockRetries, 5);
    const QPalette pal = fs->frmData()->palette();
    EXPECT_EQ(pal.color(QPalette::Window), pal.color(QPalette::Button));
    EXPECT_TRUE(fs->frmData()->autoFillBackground());

    // The edit is made through the session's cursor, not through the form set. saveform() finds it
    // because both work on the same open alias.
    s.cursor(u"HDR")->setValue(u"naziv", QStringLiteral("iz zajedničke sesije"));
    EXPECT_TRUE(fs->saveform());
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv"), QStringLiteral("broj")),
              (QStringList{"iz zajedničke sesije", "Naziv A2"}));

    fs->release();
    flush();
    EXPECT_FALSE(fs);
    ASSERT_EQ(FrameworkContext::instance().defaultSession(), &s) << "the shared session stays";
    ASSERT_TRUE(s.isOpen(u"HDR")) << "the stand-alone form's open still counts";
    // The row is still A1, so the form set's departure did not move the cursor under the
    // stand-alone form.
    EXPECT_EQ(text(*s.cursor(u"HDR"), u"broj"), "A1");
    // This gives back the last open, and only now does the alias disappear from the session.
    EXPECT_TRUE(DataFunc::DBCloseAlias(s, QStringLiteral("HDR")));
    EXPECT_FALSE(s.isOpen(u"HDR"));
    delete form;
}

} // namespace
