// The internal packet as written: records per document, their inner documents and
// the file; read back whole.

#include "framework/procs/CodePage1250.h"
#include "interchange/packet/InternalPacket.h"
#include "interchange/packet/PacketFormat.h"
#include "interchange/packet/PacketReader.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;
using ictest::SenderDocuments;
using platform::Value;

namespace {

// The returned function keeps a reference to the database, so it must not outlive it; here the
// test's own database serves both writing and reading.
PacketReader::Tables tablesOf(platform::Database& db)
{
    return [&db](const QString& t) { return db.table(t); };
}

// Database, sender's documents and session shared by the helpers. Each test gets a new fixture
// object, so rows changed in one test are not seen in the next.
class InternalPacketTest : public ::testing::Test {
protected:
    InternalPacketTest() : docs(tdb.db()), session(tdb.db()) {}

    // A failure is recorded with the error text and an empty list returned, so the test runs on;
    // callers that index into the result should be read with that in mind.
    QList<PacketRecord> records(const QList<SelectedDocument>& list)
    {
        QString error;
        auto r = InternalPacket::records(session, list, nullptr, &error);
        EXPECT_TRUE(r) << error.toStdString();
        return r.value_or(QList<PacketRecord>());
    }
    // Takes what records() returned, in that order. An empty list is valid input and not a
    // failure.
    QByteArray file(const QList<PacketRecord>& recs)
    {
        QString error;
        auto f = InternalPacket::file(session, recs, &error);
        EXPECT_TRUE(f) << error.toStdString();
        return f.value_or(QByteArray());
    }

    // Declared before docs and session, which are constructed from its database and must be
    // destroyed before it.
    testsupport::TestDatabase tdb;
    SenderDocuments docs;
    platform::DataSession session;
};

} // namespace

TEST_F(InternalPacketTest, RecordsPerDocumentAndLink)
{
    // The row has to exist first so that it has a key; the list then names that key after the row
    // is gone.
    QString deleted = ictest::addRow(tdb.db(), "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "99-24"}});
    const QList<SelectedDocument> list = docs.all() + QList<SelectedDocument>{
        {true, "SPEDFAKT", deleted, "99-24", QDate(2024, 3, 17)},   // deleted below: its records hold no row
        {true, "NEPOZNATO", docs.invoice, "x", QDate()}};             // no kind of the packet: no record
    {
        // A session of its own, closed by the end of the block, deletes the row before records()
        // runs on the fixture's session.
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("faktura_z"), QStringLiteral("f"));
        platform::Cursor& f = *s.cursor(u"f");
        // Scans the whole table, since only the key is known. The stored key is padded to its
        // field width, hence the trim before comparing.
        for (f.goTop(); !f.eof(); f.skip())
            if (f.value(u"uq_id").text().trimmed() == deleted)
                ASSERT_TRUE(f.deleteCurrent() && f.commit());
    }
    const QList<PacketRecord> recs = records(list);
    QString levels, kinds;
    // One letter per record, in file order, makes the whole sequence comparable as a single
    // string. The deleted invoice still gives its Z and S at the end, while the unknown kind adds
    // nothing, so twelve records stand for five documents.
    for (const PacketRecord& r : recs)
        levels += r.lvId;
    // consolidated: Z, two received, none dispatched; single dispatched: Z, none, one;
    // invoices: Z and their items
    EXPECT_EQ(levels, QStringLiteral("ZSSZSSZSZSZS"));
    // Counts closing tags, one per row. The name is cut before its digit, so curoutdoclv1 and
    // curoutdoclv2 both count, and the slash keeps opening tags out.
    auto rowsIn = [](const PacketRecord& r) { return r.docData.count(QStringLiteral("&lt/curoutdoclv")); };
    // Read against the letters above: consolidated 1, 2, 0; dispatched 1, 0, 1; kuna invoice 1 and
    // 2 items; air invoice 1 and 1; deleted invoice 0 and 0. A level without rows still has its
    // record.
    const QList<int> expected = {1, 2, 0, 1, 0, 1, 1, 2, 1, 1, 0, 0};
    for (qsizetype i = 0; i < recs.size(); ++i)
        EXPECT_EQ(rowsIn(recs[i]), expected.value(i)) << i;
    // Index 0 opens the consolidated document, 6 the kuna invoice and 8 the air invoice, after 3 +
    // 3 and then 2 more records.
    EXPECT_EQ(recs[0].docTypeId, QStringLiteral("ZBPOS"));
    EXPECT_EQ(recs[6].uqId, docs.invoice);
    EXPECT_EQ(recs[8].docTypeId, QStringLiteral("ADEVFAKT"));
    // The row keeps its own item_id, AWBDEVFAKT, although the record around it is of kind
    // ADEVFAKT. The two are not the same value for this kind.
    EXPECT_TRUE(recs[8].docData.contains(QStringLiteral("&ltitem_id&gtAWBDEVFAKT&lt/item_id&gt")));
    for (const PacketRecord& r : recs) {
        // Markup of the inner document is written as "&lt" and "&gt" without a semicolon, so no
        // bare bracket is left to be taken for markup of the file.
        EXPECT_FALSE(r.docData.contains(u'<'));
        EXPECT_FALSE(r.docData.contains(u'>'));
    }
}

TEST_F(InternalPacketTest, FileInThePacketsForm)
{
    // Entry 2 is the kuna invoice: one header record and one record holding its two items.
    const QByteArray bytes = file(records({docs.all()[2]}));
    const QString text = *framework::CodePage1250::decode(bytes);
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>");
    // The file itself breaks lines with CR LF, while the inner documents below use LF alone. Both
    // are part of the form and are compared exactly.
    EXPECT_TRUE(text.startsWith(decl + QStringLiteral("\r\n<data>\r\n\t<schema:table ")));
    // The widths explain the padding in the records: SPEDFAKT has 8 characters and is followed by
    // 12 blanks to fill 20.
    for (const char* field : {"<schema:field name=\"lselected\" type=\"L\"", "name=\"doctypeid\" type=\"C\" width=\"20\"",
                              "name=\"uq_id\" type=\"C\" width=\"10\"", "name=\"ozn_dok\" type=\"C\" width=\"20\"",
                              "name=\"docdate\" type=\"D\"", "name=\"docdata\" type=\"M\"",
                              "name=\"lv_id\" type=\"C\" width=\"1\""})
        EXPECT_TRUE(text.contains(QString::fromLatin1(field))) << field;
    // a record: the seven fields in order, the inner document escaped in one CDATA section
    const QString record = QStringLiteral("\t<coutputdocdata>\r\n\t\t<lselected>true</lselected>\r\n"
                                          "\t\t<doctypeid>SPEDFAKT            </doctypeid>\r\n"
                                          "\t\t<uq_id>%1</uq_id>\r\n\t\t<ozn_dok>12-24               </ozn_dok>\r\n"
                                          "\t\t<docdate>2024-03-15</docdate>\r\n\t\t<docdata><![CDATA[&lt?xml version=\"1.0\" "
                                          "encoding=\"Windows-1250\" standalone=\"yes\"?&gt\n&ltdata&gt\n\t&ltcuroutdoclv1&gt\n")
                                 .arg(docs.invoice.leftJustified(10));
    EXPECT_TRUE(text.contains(record)) << text.left(1500).toStdString();
    // Quotes are left as they are in the inner documents, so their declarations match the same
    // search text as the file's own.
    EXPECT_EQ(text.count(QStringLiteral("encoding=\"Windows-1250\"")), 3);   // the file and two inner documents
    // the header's fields: empty ones open and closed, blanks kept, memos in CDATA,
    // "<" of a memo as "&lt"
    for (const char* part : {"&ltoper_id&gt          &lt/oper_id&gt", "&ltdatum_dvo&gt2024-03-15&lt/datum_dvo&gt",
                             "&ltci_pr_datum&gt&lt/ci_pr_datum&gt", "&ltaccounted&gtfalse&lt/accounted&gt",
                             "&ltuk_iznpor&gt37.50&lt/uk_iznpor&gt",
                             "&ltopirobe&gt&lt![CDATA[Strojni &ltdijelovi&gt]]&gt&lt/opirobe&gt",
                             "&ltprilozi&gt&lt![CDATA[]]&gt&lt/prilozi&gt"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    // the item record whole
    const QString item = QStringLiteral(
        "&lt?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?&gt\n&ltdata&gt\n"
        "\t&ltcuroutdoclv2&gt\n"
        "\t\t&ltuq_id&gt%1&lt/uq_id&gt\n\t\t&ltid_parent&gt%2&lt/id_parent&gt\n"
        "\t\t&ltsifra&gt%3&lt/sifra&gt\n\t\t&lttekst&gt%4&lt/tekst&gt\n"
        "\t\t&lttekst_dom&gt%5&lt/tekst_dom&gt\n\t\t&ltpor_tar&gt          &lt/por_tar&gt\n"
        "\t\t&ltsifra_por&gt          &lt/sifra_por&gt\n\t\t&ltpor_stopa&gt25.00&lt/por_stopa&gt\n"
        "\t\t&ltid_porosl&gt          &lt/id_porosl&gt\n\t\t&lttx_porosl&gt&lt![CDATA[]]&gt&lt/tx_porosl&gt\n"
        "\t\t&ltosl_stopa&gt0.00&lt/osl_stopa&gt\n\t\t&ltsif_mje_t&gt     &lt/sif_mje_t&gt\n"
        "\t\t&ltcid_val&gt   &lt/cid_val&gt\n\t\t&ltcijena&gt100.00&lt/cijena&gt\n"
        "\t\t&ltkolicina&gt1.00&lt/kolicina&gt\n\t\t&ltiznbp&gt100.00&lt/iznbp&gt\n"
        "\t\t&ltiznpor&gt25.00&lt/iznpor&gt\n\t\t&ltiznos&gt125.00&lt/iznos&gt\n"
        "\t\t&ltsch_knj&gt          &lt/sch_knj&gt\n\t&lt/curoutdoclv2&gt\n")
                             .arg(docs.item1.leftJustified(10), docs.invoice.leftJustified(10),
                                  QStringLiteral("PRIJEVOZ").leftJustified(40),
                                  QStringLiteral("Prijevoz Zagreb – Čakovec").leftJustified(80), QString(80, u' '));
    EXPECT_TRUE(text.contains(item)) << text.toStdString();
    // The last record is the items' one, level S, and the closing root tag also ends with CR LF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("]]></docdata>\r\n\t\t<lv_id>S</lv_id>\r\n\t</coutputdocdata>\r\n</data>\r\n")));
    // "Č" as its byte of the code page, "–" too
    EXPECT_TRUE(bytes.contains(QByteArray("Prijevoz Zagreb \x96 \xC8" "akovec")));
}

// No records is a valid packet: the writer still gives the declaration, root and schema, and the
// reader accepts it with no documents and no errors.
TEST_F(InternalPacketTest, EmptyListGivesTheSchemaAlone)
{
    const QString text = *framework::CodePage1250::decode(file({}));
    EXPECT_TRUE(text.contains(QStringLiteral("<schema:table")));
    EXPECT_FALSE(text.contains(QStringLiteral("<coutputdocdata>")));
    const auto read = PacketReader::read(file({}), tablesOf(tdb.db()));
    EXPECT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
    EXPECT_TRUE(read.documents.isEmpty());
}

TEST_F(InternalPacketTest, ReadBackFieldForField)
{
    // a character field with "<" and ">" and a memo with "&lt", "&gt", "]]>", CR and a
    // character the code page lacks: standard references where the packet's own
    // escaping could not carry them
    ASSERT_TRUE(ictest::setField(tdb.db(), "faktura_z", docs.invoice, u"ozn_dok", QStringLiteral("A<1>")));
    ASSERT_TRUE(ictest::setField(tdb.db(), "faktura_z", docs.invoice, u"uplate",
                                 QStringLiteral("x &lt; &gt ]]> y\rz\r\n😀 Đ")));
    ASSERT_TRUE(ictest::setField(tdb.db(), "faktura_s", docs.item2, u"tekst", QStringLiteral("emoji 😀 & <b>")));
    QList<SelectedDocument> list = docs.all();
    // The record takes its number from the list entry and the header from the row, so the entry is
    // changed to match the row.
    list[2].oznDok = QStringLiteral("A<1>");
    // Both the exact text and the values read back are checked, so an error made alike by writer
    // and reader still shows.
    const QByteArray bytes = file(records(list));
    const QString text = *framework::CodePage1250::decode(bytes);
    // 60 and 62 are the codes of "<" and ">". Written as "&lt" they would look like the packet's
    // own markup once it is unescaped.
    EXPECT_TRUE(text.contains(QStringLiteral("&ltozn_dok&gtA&#60;1&#62;")));
    // The section is closed around each part it cannot hold: "&" before lt or gt becomes "&amp;",
    // "]]>" is cut between "]]" and ">", each CR becomes "&#13;" because an XML parser would turn
    // CR LF into LF, and the emoji becomes its code 128512. Đ is in the code page and stays
    // inside.
    EXPECT_TRUE(text.contains(QStringLiteral("&lt![CDATA[x ]]&gt&amp;&lt![CDATA[lt; ]]&gt&amp;&lt![CDATA[gt ]]]]&gt&lt![CDATA[&gt y]]&gt&#13;&lt![CDATA[z]]&gt&#13;&lt![CDATA[\n]]&gt&#128512;&lt![CDATA[ Đ]]&gt")))
        << text.toStdString();

    const auto read = PacketReader::read(bytes, tablesOf(tdb.db()));
    ASSERT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
    // Ten records come back as four documents, a header with its level S records joined to it. The
    // indexes below depend on this count.
    ASSERT_EQ(read.documents.size(), 4);
    const QList<std::pair<QString, QString>> headers = {{"zbpos_z", docs.consolidated}, {"zbpos_z", docs.dispatched},
                                                        {"faktura_z", docs.invoice}, {"faktura_z", docs.airInvoice}};
    for (qsizetype d = 0; d < headers.size(); ++d) {
        const PacketDocument& doc = read.documents[d];
        EXPECT_EQ(doc.uqId, headers[d].second);
        // Compared with the database row as it is now, field by field in table order, so the
        // edited number and memo are covered too.
        const QList<Value> stored = ictest::rowOf(tdb.db(), headers[d].first, headers[d].second);
        ASSERT_EQ(doc.header.size(), stored.size());
        for (qsizetype i = 0; i < stored.size(); ++i)
            EXPECT_TRUE(doc.header[i] == stored[i])
                << headers[d].first.toStdString() << "." << doc.headerTable->fields[i].name.toStdString() << ": "
                << doc.header[i].text().toStdString() << " / " << stored[i].text().toStdString();
    }
    const PacketDocument& zb = read.documents[0];
    // The rows of both level S records would land here; the second one is empty for this document,
    // which leaves the two singles.
    ASSERT_EQ(zb.children.size(), 2);
    const QList<Value> single = ictest::rowOf(tdb.db(), "pojpos_z", docs.single1);
    for (qsizetype i = 0; i < single.size(); ++i)
        EXPECT_TRUE(zb.children[0][i] == single[i]) << zb.childTable->fields[i].name.toStdString();
    const PacketDocument& inv = read.documents[2];
    EXPECT_EQ(inv.oznDok, QStringLiteral("A<1>"));
    // The memo is compared without trimming, since its blanks and line ends must survive; the
    // character field below is trimmed because it comes back padded.
    EXPECT_EQ(inv.header[inv.headerTable->fieldIndex(u"uplate")].text(), QStringLiteral("x &lt; &gt ]]> y\rz\r\n😀 Đ"));
    ASSERT_EQ(inv.children.size(), 2);
    EXPECT_EQ(inv.children[1][inv.childTable->fieldIndex(u"tekst")].text().trimmed(), QStringLiteral("emoji 😀 & <b>"));
    EXPECT_EQ(read.documents[3].docTypeId, QStringLiteral("ADEVFAKT"));
}
