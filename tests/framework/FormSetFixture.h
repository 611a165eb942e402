/*
 * Gives each form set test a database object of its own, filled through separate sessions, and
 * opens form sets over it. FormSetTest hands the database, the message sink and the profile to the
 * process-wide FrameworkContext in its constructor, before a form set is opened; its destructor
 * releases the form sets first and withdraws those pointers afterwards. The hooks of TestFormSet
 * write to one log, and a hook named in refuse answers false, so a test can follow both the order
 * of calls and the path after a refusal. The fakes keep counters and last values in public fields
 * that tests read and set directly.
 */
#pragma once
// A header table and an item table with a rule between them, a form set over them
// whose hooks write what they are asked into a log, and fakes of the controls,
// memo grids, lookup callers and settings profile that the form set talks to.

#include "framework/core/DataEntryControl.h"
#include "framework/procs/DataFunc.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/LookupCaller.h"
#include "framework/core/MemoGridLink.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QString, outside formsettest. Without it a failed comparison would not show the string as
// readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// The entries are joined without quotes: A and B print as {A, B}, and so would the single entry
// "A, B".
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace formsettest {

inline const char* HdrJson = R"J({
  "name": "hdr", "caption": "Zaglavlja",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "broj", "type": "C", "width": 10},
    {"name": "naziv", "type": "C", "width": 30},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2},
    {"name": "datum", "type": "D"},
    {"name": "napomena", "type": "M"}
  ],
  "tags": [{"name": "broj", "key": "broj"}]
})J";

// id_parent holds the uq_id of the header. The key of the tag pads rbr to four characters, so
// items sort by header and then by number: 2 becomes three blanks and a 2, which comes before two
// blanks and 10.
inline const char* StavkaJson = R"J({
  "name": "stavka",
  "fields": [
    {"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"},
    {"name": "id_parent", "type": "C", "width": 10},
    {"name": "rbr", "type": "N", "width": 4},
    {"name": "opis", "type": "C", "width": 20}
  ],
  "tags": [{"name": "parent", "key": "id_parent+STR(rbr,4)"}]
})J";

// A bound control: checks by its `accept`, records colours and checks.
class FakeBox : public QWidget, public framework::DataEntryControl {
public:
    // The log is borrowed and may be null, which leaves the checks unrecorded; otherwise it has to
    // outlive the box.
    explicit FakeBox(QWidget* parent, QStringList* log = nullptr, QString name = QStringLiteral("box"))
        : QWidget(parent), log_(log), name_(std::move(name))
    {
    }
    bool lUpdated() const override { return updated; }
    void setlUpdated(bool v) override { updated = v; }
    // An accepted check clears updated and turns the text black. A refused one turns it red and
    // leaves updated as it was, so an edited box still counts as edited.
    bool procdataentry() override
    {
        // Written before the outcome is set, so refused checks appear in the order of calls too.
        if (log_)
            *log_ << QStringLiteral("check:") + name_;
        color = accept ? QColor(Qt::black) : QColor(Qt::red);
        if (accept)
            updated = false;
        return accept;
    }
    void setTextColor(const QColor& c) override { color = c; }
    void releaselinkedobject() override { ++released; }

    bool updated = false;
    bool accept = true;
    // Neither outcome of a check, black or red, so a box that has not been checked can be told
    // apart.
    QColor color = Qt::blue;
    int released = 0;

private:
    QStringList* log_;
    QString name_;
};

// A memo grid that remembers what the memo held when it was read.
class FakeMemoGrid : public QObject, public framework::MemoGridLink {
public:
    FakeMemoGrid(platform::DataSession* s, QString alias, QString field)
        : s_(s), alias_(std::move(alias)), field_(std::move(field))
    {
    }
    // Takes the field from the record that is current at the time of the call. The cursor is
    // looked up by alias on each call, so the alias must be open by then.
    void readmemodata() override
    {
        ++reads;
        rows = s_->cursor(alias_)->value(field_).text();
    }
    // Writes to whichever record is current now, even if the rows were read from another one.
    bool writememodata() override
    {
        ++writes;
        s_->cursor(alias_)->setValue(field_, rows);
        return true;
    }
    QString rows;
    int reads = 0;
    int writes = 0;

private:
    platform::DataSession* s_;
    QString alias_;
    QString field_;
};

// A control with a lookup: takes what the picker hands back.
class FakeLookupCaller : public QObject, public framework::CallerLink, public framework::LookupCaller {
public:
    // The mode is compared with case, and a mode other than LOOKUP has no slot. The QPointer turns
    // null by itself when the object it holds is deleted.
    QPointer<QObject>* linkslot(const QString& mode) override { return mode == u"LOOKUP" ? &oLookUpObject : nullptr; }
    bool lCanProcLookUp() const override { return canProc; }
    void setnLookUpRetCnt(int n) override { count = n; }
    // A later result replaces the earlier one; taken tells how many there were.
    void proclookup(framework::ValueArray& r) override
    {
        result = r;
        ++taken;
    }
    QPointer<QObject> oLookUpObject;
    bool canProc = true;
    // Stands for no count received yet, since 0 would be a count.
    int count = -1;
    int taken = 0;
    framework::ValueArray result;
};

// A settings profile kept in memory, so it starts empty with each fixture. A path that was not put
// reads as an empty string, and gets records such reads as well.
class MemoryProfile : public framework::ProfileStore {
public:
    QString get(const QString& path) override
    {
        gets << path;
        return saved.value(path);
    }
    bool put(const QString& path, const QString& ini) override
    {
        saved.insert(path, ini);
        return true;
    }
    QHash<QString, QString> saved;
    QStringList gets;
};

// The form set over HDR (master) and STAVKA (items of the current header).
class TestFormSet : public framework::xfrmsetdatastd {
public:
    // The flags go unchanged into the rule between HDR and STAVKA; an empty string means that no
    // rule is added.
    explicit TestFormSet(QString flags = QStringLiteral("MUDR")) : flags_(std::move(flags))
    {
        setObjectName(QStringLiteral("frmtest"));
        citem_id = QStringLiteral("HDRK");
        coper_id = QStringLiteral("ULAZ");
        cdatasource = QStringLiteral("HDR");
        caption = QStringLiteral("Zaglavlja");
    }

    QStringList log;
    QSet<QString> refuse;                    // hooks that answer false
    std::function<void(const QString&)> inHook;   // runs inside the hooks that log
    int loads = 0;
    int unloads = 0;

    // Dereferenced without a check, so this may be called only while HDR is open, between load()
    // and unload(). The same holds for stavka().
    platform::Cursor& hdr() { return *datasession()->cursor(u"HDR"); }
    platform::Cursor& stavka() { return *datasession()->cursor(u"STAVKA"); }

    void setdatasources() override
    {
        xfrmsetdatastd::setdatasources();
        setdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("PARENTALIAS"), platform::Value(QStringLiteral("HDR")));
    }
    void setrefintrules() override
    {
        if (!flags_.isEmpty())
            addrefintrule(QStringLiteral("HDR"), QStringLiteral("stavka "), QStringLiteral("ID_PARENT=HDR.UQ_ID"), flags_);
    }
    // Hooks with an answer go through allow() and obey refuse; those without one go through note()
    // and are just logged.
    bool beforesave(const QString& a) override { return allow(u"beforesave", a); }
    bool aftersave(const QString& a) override { return allow(u"aftersave", a); }
    void aftersavefail(const QString& a) override { note(u"aftersavefail", a); }
    bool beforerevert(const QString& a) override { return allow(u"beforerevert", a); }
    bool afterrevert(const QString& a) override { return allow(u"afterrevert", a); }
    bool beforeadd(const QString& a) override { return allow(u"beforeadd", a); }
    // An item takes the key of the header that is current at this moment, so HDR must stand on the
    // right row. A record for an alias other than STAVKA gets broj NOVI.
    void adddataprepare(const QString& a, platform::Record& r) override
    {
        note(u"adddataprepare", a);
        if (a.compare(u"STAVKA", Qt::CaseInsensitive) == 0) {
            r.set(u"id_parent", hdr().value(u"uq_id"));
            r.set(u"opis", platform::Value(QStringLiteral("nova")));
        } else {
            r.set(u"broj", platform::Value(QStringLiteral("NOVI")));
        }
    }
    bool addvalid(const QString& a) override { return allow(u"addvalid", a); }
    bool afteraddbeforesuccess(const QString& a) override { return allow(u"afteraddbeforesuccess", a); }
    void afteraddbeforefail(const QString& a) override { note(u"afteraddbeforefail", a); }
    bool beforedelete(const QString& a) override { return allow(u"beforedelete", a); }
    void afterdelete(const QString& a) override { note(u"afterdelete", a); }
    void afterfaildelete(const QString& a) override { note(u"afterfaildelete", a); }
    bool beforerefresh() override { return allow(u"beforerefresh", QString()); }
    bool beforeprint(const QString& l) override { return allow(u"beforeprint", l); }
    // The prefix keeps these texts apart from hook names in the log.
    void message(const QString& text) override { log << QStringLiteral("script:") + text; }

protected:
    // A table that cannot be opened ends the load with false at once. The filter limits STAVKA to
    // the items of the current header and is set only if it could be built.
    bool load() override
    {
        ++loads;
        platform::DataSession& s = *datasession();
        if (!framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!stavka"), QStringLiteral("STAVKA")))
            return false;
        // The expression names HDR, which is opened just below; the cursor gets the filter after
        // both are open.
        auto f = framework::ExprFilter::forCursor(s, QStringLiteral("STAVKA"), QStringLiteral("ID_PARENT=HDR.UQ_ID"));
        if (!framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!hdr"), QStringLiteral("HDR")))
            return false;
        if (f)
            s.cursor(u"STAVKA")->setFilter(*f);
        s.cursor(u"HDR")->setOrder(QStringLiteral("broj"));
        // HDR is placed before STAVKA, because the first item that passes the filter depends on
        // the current header's key.
        s.cursor(u"HDR")->goTop();
        s.cursor(u"STAVKA")->goTop();
        return true;
    }
    // STAVKA goes first, as its filter reads a field of HDR.
    void unload() override
    {
        ++unloads;
        framework::DataFunc::DBCloseAlias(*datasession(), QStringLiteral("STAVKA"));
        framework::DataFunc::DBCloseAlias(*datasession(), QStringLiteral("HDR"));
    }

private:
    void note(const char16_t* hook, const QString& a)
    {
        const QString h = QString::fromUtf16(hook);
        // A hook called with HDR gives beforesave:HDR; an empty argument gives the bare name, such
        // as beforerefresh.
        log << (a.isEmpty() ? h : h + u':' + a);
        // Runs after the entry is written, so whatever inHook logs follows it.
        if (inHook)
            inHook(h);
    }
    bool allow(const char16_t* hook, const QString& a)
    {
        note(hook, a);
        // Looked up after note(), so inHook can still add this hook to refuse and change the very
        // answer being given.
        return !refuse.contains(QString::fromUtf16(hook));
    }
    QString flags_;
};

// The context is shared by the whole process and is given pointers to members of this fixture, so
// two fixtures must not be alive side by side.
class FormSetTest : public ::testing::Test {
protected:
    // More tables (JSON) beside the header and item tables.
    explicit FormSetTest(const QStringList& moreTables = {})
        : tdb(QStringList{QString::fromUtf8(HdrJson), QString::fromUtf8(StavkaJson)} + moreTables)
    {
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        ctx.setProfileStore(&profile);
    }
    // Form sets are released while the context still names the database, sink and profile. The
    // deferred deletions run next, whatever is left is deleted directly, and the pointers are
    // withdrawn last, before the members they point to are destroyed.
    ~FormSetTest() override
    {
        // A form set that a test has already closed and deleted reads as null here and is skipped.
        for (const QPointer<framework::xfrmsetdatastd>& fs : opened)
            if (fs)
                fs->release();
        flush();
        for (const QPointer<framework::xfrmsetdatastd>& fs : opened)
            delete fs.data();
        auto& ctx = framework::FrameworkContext::instance();
        // The constructor sets no factory; one installed by a test must not carry over to the
        // next.
        ctx.setPrintManagerFactory({});
        ctx.setProfileStore(nullptr);
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    // Deletes what was released.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Constructor arguments come after params, so params must then be given too:
    // open<TestFormSet>(nullptr, QString()) opens a form set without the rule. The pointer is
    // returned even if Init() fails, as EXPECT_TRUE does not stop the test.
    template <class T = TestFormSet, class... A>
    T* open(framework::CtrlArray* params = nullptr, A&&... args)
    {
        auto* fs = new T(std::forward<A>(args)...);
        // Noted before Init(), so the destructor cleans up after a failed one as well.
        opened << fs;
        EXPECT_TRUE(fs->Init(params));
        return fs;
    }

    // Rows written straight to the database: headers "broj naziv" with their items.
    struct Seed {
        QString broj;
        QStringList items;
    };
    // Returns the header keys in the order given. For A with two items and B with none it writes
    // two headers and two items numbered 1 and 2; numbering starts again with each header.
    QStringList seed(const QList<Seed>& headers)
    {
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        s.use(QStringLiteral("stavka"), QStringLiteral("stavka"));
        platform::Cursor& h = *s.cursor(u"hdr");
        platform::Cursor& it = *s.cursor(u"stavka");
        h.setBufferMode(5);
        it.setBufferMode(5);
        QStringList ids;
        for (const Seed& sd : headers) {
            h.append();
            h.setValue(u"broj", sd.broj);
            h.setValue(u"naziv", QStringLiteral("Naziv ") + sd.broj);
            // Read before the commit, so the NEWID() default has to be filled in by append()
            // already; the items need this key.
            ids << h.value(u"uq_id").text();
            int rbr = 0;
            for (const QString& opis : sd.items) {
                it.append();
                it.setValue(u"id_parent", ids.last());
                it.setValue(u"rbr", platform::Value(++rbr));
                it.setValue(u"opis", opis);
            }
        }
        // Headers go first because the items carry their keys. A failure is reported but does not
        // stop the second commit.
        EXPECT_TRUE(h.commit()) << h.lastError().message.toStdString();
        EXPECT_TRUE(it.commit()) << it.lastError().message.toStdString();
        return ids;
    }

    // One row of two text fields written straight to a system table.
    void addRow(const QString& table, QStringView f1, const QString& v1, QStringView f2, const QString& v2)
    {
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        c.setBufferMode(5);
        c.append();
        c.setValue(f1, v1);
        c.setValue(f2, v2);
        // Leaves just this helper when it fails; the calling test runs on.
        ASSERT_TRUE(c.commit());
    }

    // What the database holds, read by another session: "broj" or "opis" per row.
    QStringList stored(const QString& table, const QString& field, const QString& order = QString())
    {
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        // Without an order the rows come as the cursor yields them, so a test that compares
        // several rows should name one.
        if (!order.isEmpty())
            c.setOrder(order);
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(field).text().trimmed();
        return out;
    }

    static QString text(const platform::Cursor& c, QStringView f) { return c.value(f).text().trimmed(); }
    // Leaves the cursor at its end; the record that was current is not restored.
    static QStringList walk(platform::Cursor& c, QStringView f)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << text(c, f);
        return out;
    }

    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
    MemoryProfile profile;
    QList<QPointer<framework::xfrmsetdatastd>> opened;
};

} // namespace formsettest
