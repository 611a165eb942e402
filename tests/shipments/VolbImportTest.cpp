/*
 * Covers the VOLB import from bytes to mapped parties: the reader turns fixed-position records
 * into items and party references, the importer looks up each party in the mapping or asks a
 * resolver, and the mapping keeps its pairs in an XML file in a folder. Small builders make the
 * records, and a fake clerk stands in for the mapping dialog and logs whom it was asked for. The
 * last test starts this test program again as two workers, which meet through their output and a
 * go file so that both hold the mapping before either saves.
 */
#include "shipments/volb_import/VolbImporter.h"
#include "shipments/volb_import/VolbMapping.h"
#include "shipments/volb_import/VolbReader.h"

#include "framework/procs/CodePage1250.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace shipments;
using platform::Decimal;

namespace {

// The result is dereferenced unchecked, so the text must be a valid decimal.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// A record of the file: its type and item number, then texts at their positions.
QByteArray rec(const char* type, const char* item, std::initializer_list<std::pair<int, QString>> parts)
{
    // The item number is padded or cut to three characters, so the parts can start at position 7.
    QString line = QString::fromLatin1(type) + QString::fromLatin1(item).leftJustified(3, u' ', true);
    // Positions count from 1, so {7, "CON"} goes to index 6. The line is first stretched with
    // blanks to the end of the text, because replace would otherwise have nothing to overwrite
    // there. Any gaps stay blank.
    for (const auto& [pos, text] : parts) {
        if (line.size() < pos - 1 + text.size())
            line = line.leftJustified(pos - 1 + text.size(), u' ');
        line.replace(pos - 1, text.size(), text);
    }
    // One byte per character keeps byte and text positions equal. The result is dereferenced
    // unchecked, so the texts must exist in code page 1250.
    return *framework::CodePage1250::encode(line) + "\r\n";
}

QByteArray party(const char* item, const char* qualifier, const QString& name, const QString& id)
{
    return rec("B00", item, {{7, QString::fromLatin1(qualifier)}, {10, name}, {45, "Ilica 1"}, {80, "HR"},
                             {83, "10000"}, {92, "Zagreb"}, {127, id}});
}

// Packages are right-aligned in four characters from position 10. The weights, volume and metres
// are written as given, so callers supply the leading zeros; an empty text leaves its field blank.
QByteArray goods(const char* item, const char* packages, const QString& description, const QString& marks,
                 const char* gross, const char* chargeable = "", const char* volume = "", const char* metres = "")
{
    return rec("D00", item, {{10, QString::fromLatin1(packages).rightJustified(4)}, {24, description}, {59, marks},
                             {94, QString::fromLatin1(gross)}, {103, QString::fromLatin1(chargeable)},
                             {124, QString::fromLatin1(volume)}, {129, QString::fromLatin1(metres)}});
}

// The file is closed when f goes out of scope on return, so the bytes are written out before a
// caller opens the path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Gives the keys it knows; counts whom it was asked for.
class FakeClerk : public VolbPartyResolver {
public:
    // Every call is logged, repeats included. An id without an answer leaves the party untouched,
    // which is how a clerk who closes the dialog looks to the importer.
    QHash<QString, QString> answers;
    QStringList asked;
    void resolve(VolbParty& p) override
    {
        asked << p.id;
        if (answers.contains(p.id)) {
            p.ourid = answers.value(p.id);
            p.ok = true;
        }
    }
};

// A worker process: loads the mapping, adds one pair, says so, waits for the go
// file and saves.
int addPair(const QStringList& args)
{
    // The arguments are the folder, the party id, our key and the path of the go file.
    const QString folder = args.value(0), go = args.value(3);
    VolbMapping m;
    QString error;
    if (!m.load(folder, &error) || !m.add(args.value(1), args.value(2)))
        return 2;
    printf("loaded\n");
    // Output to a pipe is buffered, so without the flush the parent would wait for a line that has
    // not left this process.
    fflush(stdout);
    QElapsedTimer t;
    t.start();
    // The wait ends after 30 seconds even without the go file, so a worker whose parent has failed
    // does not linger; it then goes on to save.
    while (!QFile::exists(go) && t.elapsed() < 30000)
        QThread::msleep(5);
    return m.save(folder, &error) ? 0 : 3;
}

// Runs during static initialization, so that the worker's name is already known when the program
// is started with --worker. The bool exists only to have something to initialize.
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("volb-add-pair"), addPair);
    return true;
}();

} // namespace

TEST(VolbReader, ItemsPartiesAndFields)
{
    QByteArray file;
    file += "A00VOLB 2024-03-15\r\n";
    file += party("1", "CON", "Sava Uvoz", "VOLB-CON-1");
    // "  1" here and "1" in the other records are the same item, so its two goods records are
    // added together.
    file += goods("  1", "2", "Strojni dijelovi", "SIG-A", "000125500", "000150000", "01250", "125");
    file += goods("1", "3", " i alat", "", "000000125", "000000100", "00100", "010");
    file += party("2", "SHP", "Alpen Handel", "VOLB-SHP-7");
    file += goods("2", "1", "Papir", "SIG-B", "000010000");
    file += goods("2", "0", "", "SIG-C", "");
    file += rec("H00", "1", {{7, "ABC"}, {10, "prvi tekst"}, {45, "   "}, {48, "preskočen"}, {83, "XYZ"}, {86, "treći"}});
    file += rec("H10", "1", {{7, "LNG"}, {10, QString(70, u'd')}});
    file += rec("X99", "1", {{7, "CON"}});
    file += party("3", "NAD", "Netko", "VOLB-X");
    file += rec("G00", "4", {{185, "00000123450"}, {196, "EUR"}});
    file += rec("G00", "4", {{185, "00000000099"}, {196, "USD"}});
    const auto r = VolbReader::readBytes(file, "volb.txt");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();

    QStringList keys;
    for (const VolbItem& i : r.items)
        keys << i.key;
    EXPECT_EQ(keys, QStringList({"1", "2", "3", "4"})) << "in the order the item numbers first appear";

    const VolbItem& one = r.items[0];
    EXPECT_EQ(one.brojkoleta, Decimal(5));
    // Weights carry three implied decimals: 000125500 is 125.5 and 000000125 is 0.125, together
    // 125.625.
    EXPECT_EQ(one.brutto, dec("125.625"));
    EXPECT_EQ(one.obr_kg, dec("150.1"));
    // Volume also has three implied decimals, 1.250 + 0.100, while loading metres have one: 125
    // and 010 are 12.5 + 1.0 = 13.5.
    EXPECT_EQ(one.volumen, dec("1.35"));
    EXPECT_EQ(one.lade_m, dec("13.5"));
    // The second piece is " i alat"; its leading blank is lost in reading, hence the double i.
    EXPECT_EQ(one.opisrobe, QStringLiteral("Strojni dijelovii alat")) << "pieces joined with nothing between";
    EXPECT_EQ(one.signo, QStringLiteral("SIG-A\r")) << "blank marks add nothing";
    // An H00 record holds three pairs of qualifier and text, and a pair with a blank qualifier is
    // dropped together with its text. H10 holds a single pair with a longer text. Each kept pair
    // ends in a carriage return.
    EXPECT_EQ(one.napomena, QStringLiteral("ABC:prvi tekst\rXYZ:treći\rLNG:%1\r").arg(QString(70, u'd')));
    EXPECT_TRUE(one.popr_dok.isEmpty() && one.opiskoleta.isEmpty());
    const VolbItem& two = r.items[1];
    EXPECT_EQ(two.signo, QStringLiteral("SIG-B\rSIG-C\r"));
    EXPECT_EQ(two.brutto, Decimal(10));
    EXPECT_TRUE(r.items[2].opisrobe.isEmpty()) << "another qualifier only makes its item known";
    // Goods values have two implied decimals, so 00000000099 is 0.99. Unlike weights and packages
    // they are not summed.
    EXPECT_EQ(r.items[3].goodsvalue, dec("0.99")) << "a later G00 replaces an earlier one";
    EXPECT_EQ(r.items[3].goodsvaluecurr, QStringLiteral("USD"));
    EXPECT_EQ(r.items[3].goodsValues(), QList<GoodsValue>({{dec("0.99"), "USD"}}));
    EXPECT_TRUE(r.items[0].goodsValues().isEmpty());

    // Item 3 came with the qualifier NAD, which is neither CON nor SHP, so it adds an item but no
    // party. The party's item field is an index into items, counted from 0.
    ASSERT_EQ(r.parties.size(), 2);
    EXPECT_FALSE(r.parties[0].sender);
    EXPECT_EQ(r.parties[0].item, 0);
    EXPECT_EQ(r.parties[0].party.id, QStringLiteral("VOLB-CON-1"));
    EXPECT_EQ(r.parties[0].party.name, QStringLiteral("Sava Uvoz"));
    EXPECT_EQ(r.parties[0].party.postcode, QStringLiteral("10000"));
    EXPECT_EQ(r.parties[0].party.city, QStringLiteral("Zagreb"));
    EXPECT_EQ(r.parties[0].party.ctycode, QStringLiteral("HR"));
    EXPECT_TRUE(r.parties[1].sender);
    EXPECT_EQ(r.parties[1].item, 1);

    // a field past position 234 is not read; a short line reads blank
    QByteArray longLine = rec("D00", "1", {{94, "000001000"}, {240, "999"}});
    EXPECT_TRUE(VolbReader::readBytes(longLine + rec("D00", "1", {}), "x").ok());
}

TEST(VolbReader, BadInputNamesFileLineAndField)
{
    QTemporaryDir dir;
    QByteArray undecodable = goods("1", "1", "x", "", "000001000");
    // Index 30 is position 31, the place the message must name. Byte 0x81 has no character in
    // windows-1250.
    undecodable[30] = char(0x81);
    struct Case {
        const char* what;
        QString path;
        QStringList says;
    };
    const QList<Case> cases = {
        {"no file named", "", {"nije zadana"}},
        {"a missing file", dir.filePath("nema.txt"), {"nema.txt", "ne postoji"}},
        {"letters in a gross weight",
         write(dir, "slova.txt", goods("1", "1", "x", "", "000001000") + goods("1", "1", "x", "", "0000012AB")),
         {"slova.txt", "redak 2", "bruto težina", "94-102", "0000012AB"}},
        {"a sign in the packages", write(dir, "znak.txt", goods("1", "-1", "x", "", "")), {"znak.txt", "broj koleta"}},
        {"a blank inside a number", write(dir, "razmak.txt", goods("1", "1", "x", "", "000 01000")), {"redak 1"}},
        {"letters in the goods value", write(dir, "g00.txt", rec("G00", "1", {{185, "12,50"}})), {"vrijednost robe"}},
        {"no single shipment", write(dir, "prazno.txt", "A00VOLB\r\nX99  1\r\n"), {"prazno.txt", "nijednu"}},
        {"an empty file", write(dir, "nula.txt", ""), {"nijednu"}},
        {"a byte of no character", write(dir, "kod.txt", undecodable), {"kod.txt", "redak 1", "mjesto 31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = VolbReader::readFile(c.path);
        EXPECT_FALSE(r.ok());
        // One bad record discards the whole file, including items read before it.
        EXPECT_TRUE(r.items.isEmpty());
        for (const QString& s : c.says)
            EXPECT_TRUE(r.error.contains(s)) << r.error.toStdString() << " lacks " << s.toStdString();
    }
}

// Known parties are taken from the mapping; unknown ones asked for at each of their
// records until a pair is kept; the mapping file is the one of the folder, matched
// ignoring case, and is written only when pairs were added.
TEST(VolbImporter, PartiesThroughTheMapping)
{
    QTemporaryDir dir;
    // "VOLB-" and thirty nines make 35 characters, the long id that must come through reading and
    // saving uncut.
    const QString id35 = QStringLiteral("VOLB-%1").arg(QString(30, u'9'));
    ASSERT_EQ(id35.size(), 35);
    // The odd casing of the name is deliberate: the importer has to find this file and write back
    // to it instead of creating a second one beside it.
    const QString mappingPath = write(dir, "VOLB_IMen.XML", VolbMapping::toXml({{"VOLB-CON-1", "SAVA-UVOZ"}}, nullptr));
    QByteArray file;
    file += party("1", "CON", "Sava", "VOLB-CON-1");
    file += party("1", "SHP", "Alpen", "VOLB-SHP-7");
    file += party("2", "SHP", "Alpen", "VOLB-SHP-7");
    file += party("2", "CON", "Drugi", "VOLB-CON-2");
    file += party("3", "CON", "Treći", "VOLB-CON-2");
    file += party("3", "SHP", "Dugi", id35);
    file += party("4", "SHP", "Odbijen", "VOLB-NO");
    VolbImporter imp;
    imp.sourceurl = write(dir, "volb.txt", file);

    QString error, warning;
    // the sender is given only when asked the second time
    struct Once : FakeClerk {
        void resolve(VolbParty& p) override
        {
            // The base class logs the call first, so a count of 2 means that this is the second
            // time the sender is asked for.
            FakeClerk::resolve(p);
            if (p.id == u"VOLB-SHP-7" && asked.count(p.id) == 2) {
                p.ourid = QStringLiteral("ALPEN-HANDEL");
                p.ok = true;
            }
        }
    } clerkOnce;
    // The answer for VOLB-CON-2 is a key already paired with VOLB-CON-1. It is used for the item,
    // but the mapping refuses a second pair with the same key, so the clerk is asked again at the
    // next record.
    clerkOnce.answers = {{"VOLB-CON-2", "SAVA-UVOZ"}, {id35, "DUGI-PARTNER"}};
    ASSERT_TRUE(imp.GetData(dir.path(), clerkOnce, &error, &warning)) << error.toStdString();
    EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
    ASSERT_TRUE(imp.data);
    ASSERT_EQ(imp.data->size(), 4);
    EXPECT_EQ((*imp.data)[0].uvoznik_id, QStringLiteral("SAVA-UVOZ"));
    EXPECT_TRUE((*imp.data)[0].posiljalac_id.isEmpty()) << "not given the first time";
    EXPECT_EQ((*imp.data)[1].posiljalac_id, QStringLiteral("ALPEN-HANDEL"));
    EXPECT_EQ((*imp.data)[1].uvoznik_id, QStringLiteral("SAVA-UVOZ")) << "a key paired already: answered ...";
    EXPECT_EQ((*imp.data)[2].uvoznik_id, QStringLiteral("SAVA-UVOZ"));
    EXPECT_EQ((*imp.data)[2].posiljalac_id, QStringLiteral("DUGI-PARTNER"));
    EXPECT_TRUE((*imp.data)[3].posiljalac_id.isEmpty()) << "the clerk gave nothing";
    // VOLB-CON-1 is absent because the mapping already knew it. The rest follow the order of the
    // records in the file.
    EXPECT_EQ(clerkOnce.asked,
              QStringList({"VOLB-SHP-7", "VOLB-SHP-7", "VOLB-CON-2", "VOLB-CON-2", id35, "VOLB-NO"}))
        << "... but not kept, so asked again";

    // one mapping file, under its own name, with the new pairs and the 35-character id whole
    EXPECT_EQ(QDir(dir.path()).entryList({"*.xml", "*.XML"}, QDir::Files), QStringList({"VOLB_IMen.XML"}));
    VolbMapping stored;
    ASSERT_TRUE(stored.load(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(stored.pairs(), QList<VolbMapping::Pair>({{"VOLB-CON-1", "SAVA-UVOZ"},
                                                        {"VOLB-SHP-7", "ALPEN-HANDEL"},
                                                        {id35, "DUGI-PARTNER"}}));

    // read again: the known ids are not asked for, and the file is not rewritten
    const QByteArray before = [&] {
        QFile f(mappingPath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    FakeClerk again;
    ASSERT_TRUE(imp.GetData(dir.path(), again, &error, &warning)) << error.toStdString();
    // VOLB-SHP-7 and the long id now come from the mapping. This clerk answers nothing, so no pair
    // is added and the file must keep the same bytes.
    EXPECT_EQ(again.asked, QStringList({"VOLB-CON-2", "VOLB-CON-2", "VOLB-NO"}));
    EXPECT_EQ((*imp.data)[2].posiljalac_id, QStringLiteral("DUGI-PARTNER"));
    QFile f(mappingPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    // a file that cannot be used asks nothing and keeps no data
    FakeClerk none;
    // The first record is a good one with an unknown id and the second has a letter for its
    // packages. The clerk must still not be asked, so the whole file has to be read before any
    // party is resolved. imp.data holds the result of the previous run and must be cleared.
    imp.sourceurl = write(dir, "los.txt", party("1", "CON", "X", "NEW-ID") + goods("1", "x", "", "", ""));
    EXPECT_FALSE(imp.GetData(dir.path(), none, &error));
    EXPECT_FALSE(imp.data);
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("los.txt")));
    imp.sourcetype = QStringLiteral("U");
    EXPECT_FALSE(imp.GetData(dir.path(), none, &error));
}

TEST(VolbMapping, CroatianLettersBothWaysAndBrokenFiles)
{
    const QList<VolbMapping::Pair> pairs = {{"ČĆŽŠĐ čćžšđ", "ŠPEDICIJA ČAKOVEC"}, {"A&B <1>", ""}};
    QString error;
    const QByteArray xml = VolbMapping::toXml(pairs, &error);
    ASSERT_FALSE(xml.isEmpty()) << error.toStdString();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\""));
    // The expected bytes are single windows-1250 codes, such as C8 for Č and 8A for Š, matching
    // the encoding named in the declaration.
    EXPECT_TRUE(xml.contains("\t\t<pid>\xC8\xC6\x8E\x8A\xD0 \xE8\xE6\x9E\x9A\xF0</pid>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<pid>A&amp;B &lt;1&gt;</pid>"));
    EXPECT_TRUE(xml.contains("<id></id>")) << "an empty value with both tags";
    auto back = VolbMapping::fromXml(xml, "m.xml", &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, pairs);

    EXPECT_TRUE(VolbMapping::toXml({{"x", "€ ok"}}, &error).size() > 0) << "the euro sign is in the code page";
    // A character outside the code page makes the whole result empty and sets the error, so no XML
    // is returned with letters replaced.
    EXPECT_TRUE(VolbMapping::toXml({{"x", "日本"}}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(VolbMapping::fromXml("<a><volb_imen><pid>x</pid>\r\n</a>", "m.xml", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("m.xml"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("redak 2"))) << error.toStdString();

    VolbMapping m;
    QTemporaryDir dir;
    // A folder without a mapping file loads as an empty mapping and is not an error.
    ASSERT_TRUE(m.load(dir.path(), &error));
    // Ids are trimmed on adding, as the search for "P1" below finds this pair. Both sides must be
    // unique and a pair whose key is blank is refused, as is an id with a control character such
    // as the carriage return in "P\r4".
    EXPECT_TRUE(m.add(" P1 ", "OUR-1"));
    EXPECT_FALSE(m.add("P2", "OUR-1")) << "our key is paired already";
    EXPECT_FALSE(m.add("P1", "OUR-2")) << "the party id is paired already";
    EXPECT_FALSE(m.add("P3", "  "));
    EXPECT_FALSE(m.add("P\r4", "OUR-4"));
    EXPECT_EQ(m.find("P1"), QStringLiteral("OUR-1"));
    EXPECT_TRUE(m.find("").isEmpty());
    ASSERT_TRUE(m.save(dir.path(), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("volb_imen.xml")));
    // Saving clears the changed mark.
    EXPECT_FALSE(m.changed());
}

// Two workstations reading files at once, each adding a pair: both pairs stay.
TEST(VolbMapping, TwoProcessesAddingPairsBothKept)
{
    QTemporaryDir dir;
    QString error;
    ASSERT_FALSE(VolbMapping::toXml({{"P0", "OUR-0"}}, &error).isEmpty());
    write(dir, "volb_imen.xml", VolbMapping::toXml({{"P0", "OUR-0"}}, &error));
    const QString go = dir.filePath("go");
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 1; i <= 2; ++i) {
        auto p = std::make_unique<QProcess>();
        // Only the error output is passed through to the console; standard output stays piped,
        // because the "loaded" line is read from it below.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(testsupport::selfExecutable(),
                 {"--worker", "volb-add-pair", dir.path(), QStringLiteral("P%1").arg(i), QStringLiteral("OUR-%1").arg(i), go});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        // Both workers must report before the go file is written. Each then holds a copy with P0
        // and its own pair but without the other's, so a save that simply wrote out that copy
        // would drop the pair saved first.
        ASSERT_TRUE(p->waitForReadyRead(30000));
        EXPECT_EQ(p->readLine().trimmed(), QByteArray("loaded")) << "both read the file before either writes";
    }
    write(dir, "go", "");
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    VolbMapping m;
    ASSERT_TRUE(m.load(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(m.find("P0"), QStringLiteral("OUR-0"));
    EXPECT_EQ(m.find("P1"), QStringLiteral("OUR-1"));
    EXPECT_EQ(m.find("P2"), QStringLiteral("OUR-2"));
    // Three pairs in all: nothing lost, and P0, which both workers had loaded, not doubled.
    EXPECT_EQ(m.pairs().size(), 3);
}
