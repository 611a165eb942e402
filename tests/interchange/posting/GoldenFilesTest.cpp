/*
 * Checks the posting files against stored ones from two sides. Field lists written by hand are
 * assembled into files and must equal the stored files, and the writers, given the fixture's
 * invoices, must equal the same stored files. A wrong stored file is therefore caught by the
 * hand-written fields and not merely confirmed by the writer. A last test looks at the records
 * before they become bytes: their level, kind, key and date.
 */
#include "framework/procs/CodePage1250.h"
#include "interchange/posting/OrbikasPacket.h"
#include "interchange/posting/SapR3File.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using interchange::OrbikasPacket;
using interchange::PostingOutput;
using interchange::SapR3File;
using namespace postingfixture;

namespace {

// A record of a hand-written field list: its mark ('Z', 'S', 'D', 'P') and fields.
struct HandRecord {
    // Decides the expected field count or line length when the file is assembled.
    QChar mark;
    QStringList fields;
};

// Reads tests/data/interchange/<name>.fields: "*X" starts a record, "[value]" a field
// (after its width for the fixed layout; "~" fills the value to the width).
QList<HandRecord> handRecords(const char* name)
{
    QFile file(QStringLiteral(SOURCE_DIR "/tests/data/interchange/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Groups are the optional width, the value and the optional "~". The pattern is not tied to
    // the line's end, so a note may follow the field; a value cannot contain "]".
    static const QRegularExpression field(QStringLiteral("^\\s*(\\d+)?\\s*\\[([^\\]]*)\\](~?)"));
    QList<HandRecord> out;
    for (const QString& l : lines) {
        // Empty lines and lines starting with ";" are for the human reader.
        if (l.isEmpty() || l.startsWith(u';'))
            continue;
        if (l.startsWith(u'*')) {
            out.append({l.at(1), {}});
            continue;
        }
        const auto m = field.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        QString value = m.captured(2);
        // Without a width the value is taken as it is, as in the delimited layout. With one, "10
        // [ABC]~" becomes ABC and 7 blanks, while "10 [ABC]" fails below, so a miscounted field is
        // not quietly padded.
        if (!m.captured(1).isEmpty()) {
            const int width = m.captured(1).toInt();
            if (!m.captured(3).isEmpty())
                value = value.leftJustified(width, u' ');
            EXPECT_EQ(value.size(), width) << l.toStdString();
        }
        // A field belongs to the latest "*" line, so one must come before the first field.
        out.last().fields.append(value);
    }
    return out;
}

QByteArray fileOf(const QStringList& records)
{
    QString text;
    for (const QString& r : records)
        text += r + QStringLiteral("\r\n");
    // Text outside the code page gives a marker, not an empty file, so the comparison fails with a
    // visible cause.
    return framework::CodePage1250::encode(text).value_or(QByteArray("not in 1250"));
}

QByteArray delimitedFile(const QList<HandRecord>& recs)
{
    QStringList out;
    for (const HandRecord& r : recs) {
        // Checked before joining, so a forgotten field is reported at its record and not as a
        // shifted line. The sixth field helps to find the record.
        EXPECT_EQ(r.fields.size(), r.mark == u'Z' ? 61 : 36) << r.fields.value(5).toStdString();
        // The separator also closes the last field: 36 fields give 36 "#" signs.
        out.append(r.fields.join(u'#') + u'#');
    }
    return fileOf(out);
}

QByteArray fixedFile(const QList<HandRecord>& recs)
{
    QStringList out;
    for (const HandRecord& r : recs) {
        out.append(r.fields.join(QString()));
        // Fields join without separators, so the total length is the only check that none is
        // missing: 255 for a D record, 230 for the others.
        EXPECT_EQ(out.last().size(), r.mark == u'D' ? 255 : 230) << out.last().left(30).toStdString();
    }
    return fileOf(out);
}

QByteArray written(const PostingOutput& out)
{
    // Reports the writer's own error first; the empty bytes then fail the comparison as well.
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
    return out.bytes().value_or(QByteArray());
}

// First differing line, for a readable failure.
std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    // Runs to the longer file; past the end of the shorter one value() gives an empty line, so
    // surplus lines are shown.
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return "line " + std::to_string(i + 1) + "\n  got:    " + la.value(i).toStdString() +
                   "\n  wanted: " + lb.value(i).toStdString();
    return "same";
}

} // namespace

TEST(GoldenFilesTest, HandWrittenFieldsAreTheStoredFiles)
{
    const struct {
        const char* fields;
        const char* file;
        bool delimited;
    } cases[] = {{"orbikas_1_0.fields", "orbikas_1_0.txt", true},
                 {"orbikas_1_1.fields", "orbikas_1_1.txt", true},
                 {"sap_r3.fields", "sap_r3.txt", false}};
    for (const auto& c : cases) {
        const QList<HandRecord> recs = handRecords(c.fields);
        const QByteArray hand = c.delimited ? delimitedFile(recs) : fixedFile(recs);
        const QByteArray stored = golden(c.file);
        // A file that could not be read must fail by itself and not only as a difference.
        EXPECT_FALSE(stored.isEmpty()) << c.file;
        EXPECT_EQ(hand, stored) << c.file << ": " << firstDifference(hand, stored);
    }
}

TEST(GoldenFilesTest, WritersGiveTheStoredFilesByteForByte)
{
    const auto invoices = postingfixture::invoices();
    // The Orbikas writer is given the date by the fixture, so its bytes do not change from day to
    // day.
    const QByteArray v10 = written(OrbikasPacket(OrbikasPacket::Version::V1_0, slots(), today()).build(invoices));
    const QByteArray v11 = written(OrbikasPacket(OrbikasPacket::Version::V1_1, slots(), today()).build(invoices));
    const QByteArray sap = written(SapR3File(slots()).build(invoices));
    EXPECT_EQ(v10, golden("orbikas_1_0.txt")) << firstDifference(v10, golden("orbikas_1_0.txt"));
    EXPECT_EQ(v11, golden("orbikas_1_1.txt")) << firstDifference(v11, golden("orbikas_1_1.txt"));
    EXPECT_EQ(sap, golden("sap_r3.txt")) << firstDifference(sap, golden("sap_r3.txt"));

    // code page 1250 and CR LF after every record, the last too
    for (const QByteArray& f : {v10, v11, sap}) {
        EXPECT_TRUE(f.endsWith("\r\n"));
        // Equal counts mean that no LF or CR stands alone outside a pair.
        EXPECT_EQ(f.count("\r\n"), f.count('\n'));
        EXPECT_EQ(f.count("\r\n"), f.count('\r'));
    }
    // Split after \xE6, since the "a" that follows would be read as a hex digit of the escape.
    EXPECT_TRUE(v10.contains(QByteArray("#\xC8isto\xE6" "a d.o.o.#")));
    EXPECT_TRUE(sap.contains(QByteArray("\xC8uvanje robe")));
    EXPECT_TRUE(sap.contains(QByteArray("Zagreb\x96Split")));
}

TEST(GoldenFilesTest, PacketRowsCarryTheInvoiceAndTheirKind)
{
    const auto invoices = postingfixture::invoices();
    const PostingOutput orb = OrbikasPacket(OrbikasPacket::Version::V1_0, slots(), today()).build(invoices);
    const PostingOutput sap = SapR3File(slots()).build(invoices);
    QString orbKinds, sapKinds;
    for (const auto& r : orb.records)
        orbKinds += r.lvId;
    for (const auto& r : sap.records)
        sapKinds += r.lvId;
    // Six invoices, each starting at a Z; the last has no level S records in either output. The S
    // counts differ between the outputs because each format breaks an invoice down in its own way.
    EXPECT_EQ(orbKinds, QStringLiteral("ZSSSSZSSSSZSSSSZSSZSSZ"));
    EXPECT_EQ(sapKinds, QStringLiteral("ZSSSZSSSSSSZSSZSZSSZ"));
    const auto& first = orb.records.first();
    EXPECT_EQ(first.docTypeId, QStringLiteral("SPEDFAKT"));
    EXPECT_EQ(first.uqId, QStringLiteral("0100000001"));
    EXPECT_EQ(first.oznDok, invoices[0].oznDok);
    EXPECT_EQ(first.docDate, QDate(2009, 7, 31));
    // The first invoice takes records 0 to 3, Z S S S, so record 4 is the Z of the second and must
    // carry its kind and key.
    EXPECT_EQ(sap.records[4].docTypeId, QStringLiteral("SDEVFAKT"));
    EXPECT_EQ(sap.records[4].uqId, QStringLiteral("0100000002"));
}
