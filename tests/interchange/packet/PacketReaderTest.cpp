// Files the import refuses whole, each fault named.

#include "framework/procs/CodePage1250.h"
#include "interchange/packet/InternalPacket.h"
#include "interchange/packet/PacketReader.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;

// Each case changes one thing in a valid packet and expects the reader to refuse it and say where.
// The reader must return no documents at all, even when the other documents in the file have no
// fault.
TEST(PacketReaderTest, BadFilesAreRefusedNamingDocumentFieldAndFault)
{
    testsupport::TestDatabase tdb;
    ictest::SenderDocuments docs(tdb.db());
    platform::DataSession s(tdb.db());
    const auto recs = InternalPacket::records(s, docs.all());
    ASSERT_TRUE(recs);
    // Kept as text so cases can be edited by search and replace; each is encoded again just before
    // reading.
    const QString good = *framework::CodePage1250::decode(*InternalPacket::file(s, *recs));
    const PacketReader::Tables tables = [&](const QString& t) { return tdb.db().table(t); };
    // The unedited packet must pass, also after decoding and encoding. Otherwise a case below
    // could be refused for a reason other than its own edit.
    ASSERT_TRUE(PacketReader::read(*framework::CodePage1250::encode(good), tables).ok());

    // Faults inside a document are reported under this prefix: kind, number and key of the kuna
    // invoice.
    const QString inv = QStringLiteral("SPEDFAKT 12-24 (ključ %1)").arg(docs.invoice);
    // Edits a copy, so cases do not affect each other. nth counts from 0: with 2, the third level
    // S is changed. The levels run Z S S Z S S Z S Z S, so that is record 5, the number the
    // missing field case expects.
    auto replaced = [&](const QString& from, const QString& to, int nth = 0) {
        qsizetype at = -1;
        for (int i = 0; i <= nth; ++i)
            at = good.indexOf(from, at + 1);
        EXPECT_GE(at, 0) << from.toStdString();
        QString t = good;
        return t.replace(at, from.size(), to);
    };
    // Three layers are tested: the XML file, the record fields, and the inner documents. An inner
    // document is only text to the first parser, so a missing end tag there shows when it is
    // parsed itself. Some edits are well formed but wrong in value: 2024-02-30 is no calendar
    // date, 12,50 uses a comma, 12.505 has a decimal too many. Others make record and row disagree
    // on key, kind or parent. Chained replaces change every match, but inner tags are escaped and
    // so not touched.
    const struct {
        const char* what;
        QString text;
        QStringList named;
    } cases[] = {
        {"not XML", QStringLiteral("Ovo nije XML."), {"nije ispravan XML (redak 1"}},
        {"broken XML", good.left(good.size() / 2), {"nije ispravan XML"}},
        {"DTD with an entity",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n<!DOCTYPE data [<!ENTITY x \"boom\">]>\r\n"
                        "<data><coutputdocdata><lv_id>&x;</lv_id></coutputdocdata></data>"),
         {"DOCTYPE"}},
        {"other encoding", replaced(QStringLiteral("encoding=\"Windows-1250\""), QStringLiteral("encoding=\"UTF-8\"")),
         {"UTF-8"}},
        {"wrong root", replaced(QStringLiteral("<data>"), QStringLiteral("<paket>")).replace(QStringLiteral("</data>"), QStringLiteral("</paket>")),
         {"korijenski element je \"paket\""}},
        {"no schema", replaced(QStringLiteral("<schema:table"), QStringLiteral("<schema:tablica")).replace(QStringLiteral("</schema:table>"), QStringLiteral("</schema:tablica>")),
         {"nije paket dokumenata"}},
        {"missing field", replaced(QStringLiteral("\t\t<lv_id>S</lv_id>\r\n"), QString(), 2), {"Zapis 5", "nema polja LV_ID"}},
        {"unknown kind", replaced(QStringLiteral("<doctypeid>SPEDFAKT            <"), QStringLiteral("<doctypeid>SPEDRACUN<")),
         {"nepoznata vrsta dokumenta \"SPEDRACUN\""}},
        {"unknown level", replaced(QStringLiteral("<lv_id>S</lv_id>"), QStringLiteral("<lv_id>X</lv_id>"), 2),
         {"LV_ID", "\"X\""}},
        {"bad record date", replaced(QStringLiteral("<docdate>2024-03-15</docdate>"), QStringLiteral("<docdate>15.03.2024</docdate>"), 2),
         {"DOCDATE", "15.03.2024"}},
        {"bad inner date", replaced(QStringLiteral("&ltdatum_val&gt2024-03-25"), QStringLiteral("&ltdatum_val&gt2024-02-30")),
         {inv, "FAKTURA_Z.DATUM_VAL", "nije datum"}},
        {"too wide", replaced(QStringLiteral("&ltozn_dok&gt12-24               "), QStringLiteral("&ltozn_dok&gt12-24-XXXXXXXXXXXXXXXXX")),
         {inv, "FAKTURA_Z.OZN_DOK", "duža od 20"}},
        {"not a number", replaced(QStringLiteral("&ltiznpor&gt12.50"), QStringLiteral("&ltiznpor&gt12,50")),
         {inv, "FAKTURA_S.IZNPOR", "nije broj"}},
        {"too many decimals", replaced(QStringLiteral("&ltiznpor&gt12.50"), QStringLiteral("&ltiznpor&gt12.505")),
         {inv, "FAKTURA_S.IZNPOR", "decimala"}},
        {"key mismatch", replaced(QStringLiteral("&ltuq_id&gt") + docs.invoice, QStringLiteral("&ltuq_id&gtXXXX000001")),
         {inv, "FAKTURA_Z.UQ_ID", "XXXX000001"}},
        {"kind mismatch", replaced(QStringLiteral("&ltitem_id&gtSPEDFAKT  "), QStringLiteral("&ltitem_id&gtSDEVFAKT  ")),
         {inv, "FAKTURA_Z.ITEM_ID"}},
        {"child of another", replaced(QStringLiteral("&ltid_parent&gt") + docs.invoice, QStringLiteral("&ltid_parent&gtXXXX000009")),
         {inv, "FAKTURA_S.ID_PARENT", "ne pripada"}},
        {"bad inner document", replaced(QStringLiteral("&lt/curoutdoclv2&gt\n&lt/data&gt"), QStringLiteral("&lt/curoutdoclv2&gt\n")),
         {"ZBPOS ZB-24-1", "unutarnji dokument nije ispravan XML"}},
        {"inner rows misnamed", replaced(QStringLiteral("&ltcuroutdoclv1&gt"), QStringLiteral("&ltredak&gt")).replace(QStringLiteral("&lt/curoutdoclv1&gt"), QStringLiteral("&lt/redak&gt")),
         {"\"redak\""}},
    };
    for (const auto& c : cases) {
        const auto bytes = framework::CodePage1250::encode(c.text);
        // The edited text must still fit the code page; if not, the case would test nothing of the
        // reader.
        ASSERT_TRUE(bytes) << c.what;
        const PacketReader::Result r = PacketReader::read(*bytes, tables);
        EXPECT_FALSE(r.ok()) << c.what;
        // A refused file must not hand over the documents read before the fault, or a caller could
        // import part of it.
        EXPECT_TRUE(r.documents.isEmpty()) << c.what;
        // The file name is given only here, as the reader works on bytes and does not know it.
        const QString message = r.message(QStringLiteral("paket.xml"));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Datoteka \"paket.xml\" nije učitana:"))) << c.what;
        // Only fragments are compared, for the place and the fault, so the wording around them may
        // change.
        for (const QString& n : c.named)
            EXPECT_TRUE(message.contains(n)) << c.what << ": " << n.toStdString() << "\n" << message.toStdString();
    }
    // a byte that is no character of the code page
    EXPECT_FALSE(PacketReader::read(QByteArray("<?xml\x81"), tables).ok());
}
