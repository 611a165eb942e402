// The demo packet of another installation (data/demo/packet), as scripts/run puts
// it into run/ for the import.

#include "interchange/packet/PacketImport.h"
#include "interchange/packet/PacketReader.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace interchange;

namespace {

// The trimmed values of a field over the demo rows of a table.
QStringList demoColumn(const char* table, const char* field)
{
    // SOURCE_DIR is a macro holding a string literal, joined to the path at compile time, so the
    // test finds the data from any working directory.
    const QByteArray json = ictest::readFile(QStringLiteral(SOURCE_DIR "/data/demo/%1.json").arg(QString::fromLatin1(table)));
    QStringList out;
    // A file that cannot be parsed gives an empty list, and a row without the field gives an empty
    // text; neither raises an error here, but the contains checks on real codes would then fail.
    for (const auto& row : QJsonDocument::fromJson(json).object().value(u"rows").toArray())
        out << row.toObject().value(QString::fromLatin1(field)).toString().trimmed();
    return out;
}

} // namespace

TEST(DemoPacketTest, AnotherInstallationsShipmentAndInvoiceComeIn)
{
    testsupport::TestDatabase tdb;
    const QByteArray bytes = ictest::readFile(QStringLiteral(SOURCE_DIR "/data/demo/packet/ZORVANETAData.XML"));
    ASSERT_FALSE(bytes.isEmpty());
    // The packet is read against the table definitions of the test database, which the reader asks
    // for by name. Nothing is stored until apply is called.
    const auto read = PacketReader::read(bytes, [&](const QString& t) { return tdb.db().table(t); });
    ASSERT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
    ASSERT_EQ(read.documents.size(), 2);
    const PacketDocument& zb = read.documents[0];
    const PacketDocument& inv = read.documents[1];
    // A label is made of the kind, the number and the key, the same parts that name a document in
    // messages to the user.
    EXPECT_EQ(zb.label(), QStringLiteral("ZBPOS ZB-2023-014 (ključ K7QD000001)"));
    EXPECT_EQ(zb.children.size(), 2);
    EXPECT_EQ(inv.label(), QStringLiteral("SPEDFAKT 14-2023 (ključ K7QD00000A)"));
    EXPECT_EQ(inv.children.size(), 2);
    // The packet's keys begin with K7QD. The test database must have another id, or the documents
    // would not be those of another installation.
    EXPECT_NE(tdb.db().dbcId(), QStringLiteral("K7QD"));

    // its partners and services are those of the demo rows
    const QStringList partners = demoColumn("imenik", "skr_naziv");
    const QStringList services = demoColumn("usluge", "sifra");
    // A row is a plain list of values whose positions come from its table. Header and child rows
    // belong to different tables, so the flag has to match the row passed in, or the index would
    // point at another field.
    auto text = [](const PacketDocument& d, const QList<platform::Value>& row, const char* field, bool child) {
        const auto& def = child ? *d.childTable : *d.headerTable;
        return row[def.fieldIndex(QString::fromLatin1(field))].text().trimmed();
    };
    for (const char* f : {"inosped_id", "prev_id"})
        EXPECT_TRUE(partners.contains(text(zb, zb.header, f, false))) << f;
    // The partners of a consolidated shipment sit in two places: two on its header and three on
    // each single shipment under it.
    for (const auto& row : zb.children)
        for (const char* f : {"id_uvoz", "id_posilj", "id_otpr"})
            EXPECT_TRUE(partners.contains(text(zb, row, f, true))) << f;
    EXPECT_TRUE(partners.contains(text(inv, inv.header, "id_kupca", false)));
    for (const auto& row : inv.children)
        EXPECT_TRUE(services.contains(text(inv, row, "sifra", true)));

    // The documents go in only after the checks above have shown that the partners and services
    // they refer to are in the demo data.
    const auto r = PacketImport::apply(tdb.db(), read.documents);
    EXPECT_EQ(r.message(), QStringLiteral("Učitano dokumenata: 2 od 2."));
    // The single shipments are found through the key of their parent and still carry the keys of
    // the packet: the import takes the sender's keys over and does not number the rows anew. The
    // invoice lines below are checked in the same way.
    EXPECT_EQ(ictest::keysWhere(tdb.db(), QStringLiteral("pojpos_z"), u"uq_iduzbpos", QStringLiteral("K7QD000001")),
              (QStringList{"K7QD000002", "K7QD000003"}));
    EXPECT_EQ(ictest::keysWhere(tdb.db(), QStringLiteral("faktura_s"), u"id_parent", QStringLiteral("K7QD00000A")),
              (QStringList{"K7QD00000B", "K7QD00000C"}));
}
