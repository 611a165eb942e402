#pragma once
// Documents for the tests of the export, the packet and the import, and fakes of
// the clock, the file dialogs and the progress.

#include "interchange/Clock.h"
#include "interchange/FileDialogs.h"
#include "interchange/Progress.h"
#include "interchange/documents/SelectedDocument.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QFile>
#include <functional>

namespace ictest {

using mdtest::addRow;
using mdtest::dec;
using mdtest::Fields;

// The fixed day makes results that depend on today repeatable. A test may change day between
// calls, since today() reads it afresh.
class FakeClock : public interchange::Clock {
public:
    explicit FakeClock(QDate d = QDate(2024, 3, 20)) : day(d) {}
    QDate today() const override { return day; }
    QDate day;
};

// Answers the save dialog with a path (none: cancel) and remembers what it was asked.
class FakeDialogs : public interchange::FileDialogs {
public:
    // Without a value set, a dialog answers as if the user had cancelled.
    std::optional<QString> answer;
    QString prompt, proposed, extension;
    int asked = 0;

    std::optional<QString> saveFile(const QString& p, const QString& name, const QString& ext) override
    {
        ++asked;
        prompt = p;
        proposed = name;
        extension = ext;
        return answer;
    }
    // Counts as asked but records none of its arguments, so prompt, proposed and extension still
    // describe the last save dialog.
    std::optional<QString> openFile(const QString&, const QString&, const QString&, const QString&) override
    {
        ++asked;
        return answer;
    }
};

// Counts the steps; cancels at step `cancelAt`, and runs `atStep` before a step.
class FakeProgress : public interchange::Progress {
public:
    // With -1 no step is cancelled, as long as the steps reported are zero or more.
    int cancelAt = -1;
    std::function<void(int)> atStep;
    // Stays at -1 until start is called, which tells a run that never began from one with zero
    // steps.
    int steps = -1;
    QString label;      // of the last run started
    QList<int> seen;

    void start(const QString& l, int n) override
    {
        label = l;
        steps = n;
    }
    // Returning false asks the caller to stop. The step is recorded and the hook run first, so a
    // cancelled step is also in seen, and a hook that sets cancelAt to the current number cancels
    // that very step.
    bool step(int done) override
    {
        seen.append(done);
        // Calling an empty std::function would throw, so the hook is optional.
        if (atStep)
            atStep(done);
        return done != cancelAt;
    }
    void finish() override {}
};

// Every field of the row of a table by key, as stored.
inline QList<platform::Value> rowOf(platform::Database& db, const QString& table, const QString& key)
{
    platform::DataSession s(db);
    EXPECT_TRUE(s.use(table, table));
    platform::Cursor& c = *s.cursor(table);
    QList<platform::Value> out;
    // Scans from the top and compares trimmed keys, which needs no index and ignores padding.
    // Reading stops at the first match.
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() == key.trimmed()) {
            for (int i = 0; i < c.def().fields.size(); ++i)
                out.append(c.value(i));
            break;
        }
    // Empty when no row has the key, so comparing two results is meaningful only if the row is
    // known to exist.
    return out;
}

// The trimmed keys of the rows of a table whose field holds the value.
inline QStringList keysWhere(platform::Database& db, const QString& table, QStringView field, const QString& value)
{
    platform::DataSession s(db);
    EXPECT_TRUE(s.use(table, table));
    platform::Cursor& c = *s.cursor(table);
    QStringList out;
    // Both sides are trimmed, so an empty value finds the rows whose field is blank. Keys come in
    // the cursor's order.
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(field).text().trimmed() == value.trimmed())
            out.append(c.value(u"uq_id").text().trimmed());
    return out;
}

inline int rowCount(platform::Database& db, const QString& table)
{
    platform::DataSession s(db);
    EXPECT_TRUE(s.use(table, table));
    return int(s.cursor(table)->count());
}

// Changes one field of the first row with the key and commits it. False means that no such row
// exists or that setting or committing failed, so callers should check the result.
inline bool setField(platform::Database& db, const QString& table, const QString& key, QStringView field,
                     const platform::Value& v)
{
    platform::DataSession s(db);
    EXPECT_TRUE(s.use(table, table));
    platform::Cursor& c = *s.cursor(table);
    c.setBufferMode(5);
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"uq_id").text().trimmed() == key.trimmed())
            return c.setValue(field, v) && c.commit();
    return false;
}

// Gives empty bytes for a file that cannot be opened as well as for an empty one; a test that must
// tell them apart has to check that the file exists.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces existing content, since WriteOnly truncates the file on opening.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A sender's documents: a consolidated shipment received with two single shipments
// (one with a dispatch link too), a single shipment dispatched, a kuna invoice with
// two items, a posted foreign-currency air invoice with one.
struct SenderDocuments {
    QString consolidated, single1, single2, dispatched, dispatchedSingle, invoice, item1, item2, airInvoice, airItem;

    // Parents are added before their children, because each child row stores the key that addRow
    // returned for its parent. The totals in the parents agree with the children; change them
    // together.
    explicit SenderDocuments(platform::Database& db)
    {
        // The received totals match the two single shipments below: 2 pieces, and 250.50 + 100 =
        // 350.50 gross.
        consolidated = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"oper_sign", 1},
                                              {"logstatcode", "010"}, {"zbirpos_id", "ZB-24-1"}, {"pozicija", "ZB-24-1"},
                                              {"datum_izrade", QDate(2024, 3, 15)}, {"inosped_id", "ALPEN"},
                                              {"inosped_tx", "NAZIV=Alpen Spedition GmbH\rSJEDMJE=Graz"},
                                              {"pristiglo_posiljki", 2}, {"pristiglo_brutto", dec("350.50")}});
        // The note is a trial for escaping: markup characters, something close to an entity, the
        // end mark of a CDATA section, a CR LF pair, an accented letter and a character that takes
        // two UTF-16 units.
        single1 = addRow(db, "pojpos_z", {{"uq_iduzbpos", consolidated}, {"item_id", "ZBPOS"}, {"oper_id", "ULAZ"},
                                          {"oper_sign", 1}, {"id_pojpos", "ZB-24-1/ 1"}, {"id_uvoz", "SAVA-UVOZ"},
                                          {"brutto", dec("250.50")}, {"brkoleta", 3},
                                          {"napomena", QStringLiteral("a<b & c&ltd ]]> e\r\nČ 😀")},
                                          {"adr", true}});
        single2 = addRow(db, "pojpos_z", {{"uq_iduzbpos", consolidated}, {"item_id", "ZBPOS"}, {"oper_id", "ULAZ"},
                                          {"oper_sign", 1}, {"id_pojpos", "ZB-24-1/ 2"}, {"brutto", dec("100")},
                                          {"opirobe", "Tekstil"}});
        dispatched = addRow(db, "zbpos_z", {{"item_id", "POJPOS"}, {"oper_id", "IZLAZ"}, {"oper_sign", -1},
                                            {"zbirpos_id", "PI-24-7"}, {"pozicija", "PI-24-7"},
                                            {"datum_izrade", QDate(2024, 3, 16)}});
        // Linked through uq_idizbpos, whereas the received singles use uq_iduzbpos; a search on
        // one field alone misses the other kind.
        dispatchedSingle = addRow(db, "pojpos_z", {{"uq_idizbpos", dispatched}, {"item_id", "POJPOS"},
                                                   {"oper_id", "IZLAZ"}, {"oper_sign", -1}, {"id_pojpos", "PI-24-7"}});
        // The figures hang together: 150 + 37.50 = 187.50, and 15 March plus 10 days gives the
        // value date of 25 March.
        invoice = addRow(db, "faktura_z", {{"item_id", "SPEDFAKT"}, {"oper_sign", 1}, {"ozn_dok", "12-24"},
                                           {"datum_dok", QDate(2024, 3, 15)}, {"datum_dvo", QDate(2024, 3, 15)},
                                           {"rok_plac", 10}, {"datum_val", QDate(2024, 3, 25)},
                                           {"id_kupca", "SAVA-UVOZ"}, {"tx_kupca", "NAZIV=Sava Uvoz d.o.o."},
                                           {"cid_val", "HRK"}, {"nid_val", "191"}, {"uk_iznbp", dec("150")},
                                           {"uk_iznpor", dec("37.50")}, {"uk_iznfak", dec("187.50")},
                                           {"opirobe", QStringLiteral("Strojni <dijelovi>")}});
        // With the second item this adds up to the invoice: 100 + 50 net, 25 + 12.50 tax and 125 +
        // 62.50 in total, at 25 percent.
        item1 = addRow(db, "faktura_s", {{"id_parent", invoice}, {"sifra", "PRIJEVOZ"},
                                         {"tekst", QStringLiteral("Prijevoz Zagreb – Čakovec")}, {"por_stopa", 25},
                                         {"iznbp", dec("100")}, {"iznpor", dec("25")}, {"iznos", dec("125")},
                                         {"kolicina", dec("1")}, {"cijena", dec("100")}});
        item2 = addRow(db, "faktura_s", {{"id_parent", invoice}, {"sifra", "CARINJENJE"}, {"tekst", "Carina"},
                                         {"por_stopa", 25}, {"iznbp", dec("50")}, {"iznpor", dec("12.50")},
                                         {"iznos", dec("62.50")}});
        // Differs from the first invoice in being marked as accounted and in its currency, so
        // tests can cover both states.
        airInvoice = addRow(db, "faktura_z", {{"item_id", "AWBDEVFAKT"}, {"oper_sign", 1}, {"ozn_dok", "A-3-24"},
                                              {"datum_dok", QDate(2024, 3, 16)}, {"accounted", true},
                                              {"cid_val", "EUR"}, {"nid_val", "978"}});
        airItem = addRow(db, "faktura_s", {{"id_parent", airInvoice}, {"sifra", "PRIJEVOZ"}, {"tekst", "Avio"},
                                           {"iznbp", dec("10")}, {"iznos", dec("10")}});
    }

    // Lists top documents only; shipments and items inside them must be reached through their
    // links. The air invoice is selected as ADEVFAKT while its row holds AWBDEVFAKT; the other
    // three use one code in both places.
    QList<interchange::SelectedDocument> all() const
    {
        return {{true, "ZBPOS", consolidated, "ZB-24-1", QDate(2024, 3, 15)},
                {true, "POJPOS", dispatched, "PI-24-7", QDate(2024, 3, 16)},
                {true, "SPEDFAKT", invoice, "12-24", QDate(2024, 3, 15)},
                {true, "ADEVFAKT", airInvoice, "A-3-24", QDate(2024, 3, 16)}};
    }
};

} // namespace ictest
