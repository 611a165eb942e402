// A packet of one installation taken into another: rows written whole and per
// document, the rules of what stays here.

#include "interchange/documents/DocumentSelection.h"
#include "interchange/packet/InternalPacket.h"
#include "interchange/packet/PacketImport.h"
#include "interchange/packet/PacketReader.h"
#include "tests/interchange/InterchangeFixture.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace interchange;
using ictest::SenderDocuments;

namespace {

// Two databases stand for two installations: docs fills the sender, and the receiver starts
// without these rows. Tests change either side, build a packet with packet() and apply it with
// import(). Both databases are declared before docs, whose constructor needs the sender.
class PacketImportTest : public ::testing::Test {
protected:
    PacketImportTest() : docs(sender.db()) {}

    // The sender's documents as the receiver reads them from the packet file.
    QList<PacketDocument> packet(const QList<SelectedDocument>& list)
    {
        // Each call opens a session and reads the sender as it is at that moment, so a test must
        // finish its changes there before calling.
        platform::DataSession s(sender.db());
        const auto recs = InternalPacket::records(s, list);
        EXPECT_TRUE(recs);
        // The documents go through real file bytes, not straight from the records, so the writer
        // and reader take part in each import tested here.
        const auto bytes = InternalPacket::file(s, recs.value_or(QList<PacketRecord>()));
        EXPECT_TRUE(bytes);
        // The receiver's table definitions are used, as the fields must fit the tables they will
        // be written to.
        const auto read = PacketReader::read(bytes.value_or(QByteArray()),
                                             [this](const QString& t) { return receiver.db().table(t); });
        EXPECT_TRUE(read.ok()) << read.errors.join(u'\n').toStdString();
        return read.documents;
    }
    QList<PacketDocument> packet() { return packet(docs.all()); }

    // Without a progress object the import runs through with nothing reported and no cancelling.
    PacketImport::Result import(const QList<PacketDocument>& documents, Progress* progress = nullptr)
    {
        return PacketImport::apply(receiver.db(), documents, progress);
    }

    // The assertions leave only this helper, not the calling test, so later checks still run after
    // a missing row.
    void expectSameRow(const char* table, const QString& key)
    {
        const auto a = ictest::rowOf(sender.db(), QString::fromLatin1(table), key);
        const auto b = ictest::rowOf(receiver.db(), QString::fromLatin1(table), key);
        ASSERT_EQ(a.size(), b.size()) << table << " " << key.toStdString();
        // Needed beside the size check: a key absent on both sides gives two empty rows of equal
        // size, which would pass.
        ASSERT_FALSE(a.isEmpty()) << table << " " << key.toStdString();
        const auto def = receiver.db().table(QString::fromLatin1(table));
        for (qsizetype i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i] == b[i]) << table << "." << def->fields[i].name.toStdString() << ": "
                                      << a[i].text().toStdString() << " / " << b[i].text().toStdString();
    }

    testsupport::TestDatabase sender;
    testsupport::TestDatabase receiver;
    SenderDocuments docs;
};

} // namespace

// A repeated import must find its earlier rows by key and write over them, not add to them.
TEST_F(PacketImportTest, RowsComeInFieldForFieldAndTwiceIsOnce)
{
    // Guards the setup: the databases must have different ids to count as two installations.
    ASSERT_NE(sender.db().dbcId(), receiver.db().dbcId());
    // The second run gets a newly written packet of the same documents and must give the same
    // result and the same counts.
    for (int run = 0; run < 2; ++run) {
        const auto r = import(packet());
        EXPECT_EQ(r.imported, 4) << r.message().toStdString();
        EXPECT_TRUE(r.notImported.isEmpty()) << r.message().toStdString();
        EXPECT_EQ(r.message(), QStringLiteral("Učitano dokumenata: 4 od 4."));
        for (const QString& k : {docs.consolidated, docs.dispatched})
            expectSameRow("zbpos_z", k);
        for (const QString& k : {docs.single1, docs.single2, docs.dispatchedSingle})
            expectSameRow("pojpos_z", k);
        for (const QString& k : {docs.invoice, docs.airInvoice})
            expectSameRow("faktura_z", k);
        for (const QString& k : {docs.item1, docs.item2, docs.airItem})
            expectSameRow("faktura_s", k);
        // Four documents are ten rows: 2 + 3 + 2 + 3. A second run that inserted again would
        // double these counts.
        EXPECT_EQ(ictest::rowCount(receiver.db(), "zbpos_z"), 2);
        EXPECT_EQ(ictest::rowCount(receiver.db(), "pojpos_z"), 3);
        EXPECT_EQ(ictest::rowCount(receiver.db(), "faktura_z"), 2);
        EXPECT_EQ(ictest::rowCount(receiver.db(), "faktura_s"), 3);
    }
}

// The choice is made on documents already read, before the import, which then takes whatever list
// it is given.
TEST_F(PacketImportTest, ThePeriodAndTheTicksChooseTheDocuments)
{
    const QList<PacketDocument> all = packet();
    // The period spans the earliest and the latest document date in the packet and so gives the
    // widest useful limits for the selection.
    EXPECT_EQ(DocumentSelection::period(all), std::pair(QDate(2024, 3, 15), QDate(2024, 3, 16)));
    // All kinds but a single day, so only the date narrows this first selection.
    DocumentSelection::Criteria c{{"ZBPOS", "POJPOS", "SPEDFAKT", "ADEVFAKT"}, QDate(2024, 3, 15), QDate(2024, 3, 15)};
    QList<SelectedDocument> listed = DocumentSelection::select(all, c);
    ASSERT_EQ(listed.size(), 2);   // the 16th is outside, the end day inside
    EXPECT_EQ(listed[0].docTypeId, QStringLiteral("ZBPOS"));
    EXPECT_EQ(listed[1].uqId, docs.invoice);
    // Now the date lets all four through and the kinds narrow the list to the two invoices, which
    // keep the packet's order.
    c.to = QDate(2024, 3, 16);
    c.kinds = QStringList{"SPEDFAKT", "ADEVFAKT"};
    listed = DocumentSelection::select(all, c);
    ASSERT_EQ(listed.size(), 2);
    listed[0].selected = false;   // the clerk unticks the kuna invoice
    QList<PacketDocument> ticked;
    // Listed entries lead back to the full documents by kind and key together, since the entries
    // carry no rows.
    for (const PacketDocument& d : all)
        for (const SelectedDocument& l : listed)
            if (l.selected && l.docTypeId == d.docTypeId && l.uqId == d.uqId)
                ticked.append(d);
    EXPECT_EQ(import(ticked).imported, 1);
    EXPECT_EQ(ictest::rowCount(receiver.db(), "faktura_z"), 1);
    // The air invoice brings only its own item; the two items of the unticked invoice stay out
    // with their header.
    EXPECT_EQ(ictest::rowCount(receiver.db(), "faktura_s"), 1);
    EXPECT_EQ(ictest::rowCount(receiver.db(), "zbpos_z"), 0);
    expectSameRow("faktura_z", docs.airInvoice);
}

// A repeated import after both sides have changed: which receiver rows are replaced, deleted or
// kept.
TEST_F(PacketImportTest, WhatStaysHereAndWhatGoes)
{
    // The first import gives the receiver every row, so the changes below have something to be
    // compared with.
    ASSERT_EQ(import(packet()).imported, 4);
    // here: the air invoice came in posted; single shipment 2 dispatched by a header made here
    const QString dispatchHere = ictest::addRow(receiver.db(), "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}});
    ASSERT_TRUE(ictest::setField(receiver.db(), "pojpos_z", docs.single2, u"uq_idizbpos", dispatchHere));
    // at the sender: the air invoice changed, an item of the kuna invoice deleted and
    // one added, both single shipments deleted (the first is held here by nothing else)
    ASSERT_TRUE(ictest::setField(sender.db(), "faktura_z", docs.airInvoice, u"uk_iznupl", ictest::dec("10")));
    // Keeps the key, as the receiver is expected to take the row under the same one.
    const QString newItem = ictest::addRow(sender.db(), "faktura_s", {{"id_parent", docs.invoice}, {"sifra", "NOVO"}});
    {
        // Deletes in a session closed by this block, so the rows are gone from the sender before
        // packet() reads it again.
        platform::DataSession s(sender.db());
        for (const char* t : {"faktura_s", "pojpos_z"}) {
            // The table name serves as the alias too, so both tables can be open in one session
            // without clashing.
            s.use(QString::fromLatin1(t), QString::fromLatin1(t));
            platform::Cursor& c = *s.cursor(QString::fromLatin1(t));
            for (c.goTop(); !c.eof(); c.skip()) {
                const QString k = c.value(u"uq_id").text().trimmed();
                // One condition covers both tables: item2 is looked for among the items, the two
                // singles among the shipments.
                if (k == docs.item2 || k == docs.single1 || k == docs.single2)
                    ASSERT_TRUE(c.deleteCurrent() && c.commit());
            }
        }
    }
    const auto r = import(packet());
    // The consolidated, dispatched and kuna documents are taken although two of them lost rows;
    // only the posted invoice is refused.
    EXPECT_EQ(r.imported, 3);
    ASSERT_EQ(r.notImported.size(), 1);
    // The text names kind, number and key before the reason, so the clerk can find the document
    // here.
    EXPECT_EQ(r.notImported[0], QStringLiteral("ADEVFAKT A-3-24 (ključ %1): ovdje je proknjižen i ne prepisuje se.")
                                    .arg(docs.airInvoice));
    EXPECT_TRUE(r.message().contains(QStringLiteral("Nisu učitani:\nADEVFAKT A-3-24")));
    // the posted invoice as it was here
    EXPECT_TRUE(ictest::rowOf(receiver.db(), "faktura_z", docs.airInvoice)[receiver.db().table(u"faktura_z")->fieldIndex(u"uk_iznupl")].number().isZero());
    // the deleted item gone, the new one in
    EXPECT_EQ(ictest::keysWhere(receiver.db(), "faktura_s", u"id_parent", docs.invoice), (QStringList{docs.item1, newItem}));
    // single 1 gone; single 2 kept: the header made here holds it by its dispatch link
    EXPECT_TRUE(ictest::rowOf(receiver.db(), "pojpos_z", docs.single1).isEmpty());
    // Only the link decides: both singles are missing from the packet, but only single 2 is
    // pointed at a header the receiver made itself.
    EXPECT_EQ(ictest::keysWhere(receiver.db(), "pojpos_z", u"uq_idizbpos", dispatchHere), QStringList{docs.single2});

    // a link empty in the packet does not clear the one set here
    ASSERT_TRUE(ictest::setField(receiver.db(), "pojpos_z", docs.dispatchedSingle, u"uq_iduzbpos", dispatchHere));
    // Only the dispatched header is sent, entry 1, so no other document can touch its single
    // shipment's links.
    EXPECT_EQ(import(packet({docs.all()[1]})).imported, 1);
    EXPECT_EQ(ictest::keysWhere(receiver.db(), "pojpos_z", u"uq_iduzbpos", dispatchHere), QStringList{docs.dispatchedSingle});
}

// A matching key is not enough to overwrite. Number and owner are compared too, and a conflict in
// one item refuses the whole document.
TEST_F(PacketImportTest, AKeyOfAnotherDocumentHereRefusesTheDocument)
{
    // here the sender's keys stand for other documents: an invoice of another number
    // and an item under another header
    ictest::addRow(receiver.db(), "faktura_z", {{"uq_id", docs.invoice}, {"item_id", "SPEDFAKT"}, {"ozn_dok", "77-24"}});
    // This header gets a key of its own, so the only clash with the air invoice is the item put
    // under it.
    const QString other = ictest::addRow(receiver.db(), "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "78-24"}});
    ictest::addRow(receiver.db(), "faktura_s", {{"uq_id", docs.airItem}, {"id_parent", other}});
    const auto r = import(packet());
    // Both shipment documents have no conflict and come in; each invoice meets one.
    EXPECT_EQ(r.imported, 2);
    // The first refusal comes from the header, 12-24 against 77-24 under one key; the second from
    // an item, although the air invoice's own header key is free here.
    EXPECT_EQ(r.notImported, (QStringList{
        QStringLiteral("SPEDFAKT 12-24 (ključ %1): ključ %1 ovdje ima dokument SPEDFAKT 77-24.").arg(docs.invoice),
        QStringLiteral("ADEVFAKT A-3-24 (ključ %1): redak %2 tablice FAKTURA_S ovdje pripada drugom dokumentu.")
            .arg(docs.airInvoice, docs.airItem)}));
    // The header is not written for a conflict in its items, so no air invoice without items is
    // left behind.
    EXPECT_TRUE(ictest::rowOf(receiver.db(), "faktura_z", docs.airInvoice).isEmpty());
    // The receiver's item stays under its own header, neither moved nor overwritten.
    EXPECT_EQ(ictest::keysWhere(receiver.db(), "faktura_s", u"id_parent", other), QStringList{docs.airItem});
    EXPECT_EQ(ictest::keysWhere(receiver.db(), "faktura_z", u"ozn_dok", "77-24"), QStringList{docs.invoice});
}

// Each document is written as a unit of its own, so a conflict in one undoes that one and not its
// neighbours.
TEST_F(PacketImportTest, ADocumentFailingWhileWrittenIsRolledBackAlone)
{
    ASSERT_EQ(import(packet()).imported, 4);
    // Two documents are changed besides the item, to show below which changes arrived and which
    // were undone.
    ASSERT_TRUE(ictest::setField(sender.db(), "zbpos_z", docs.consolidated, u"pristiglo_koleta", 9));
    ASSERT_TRUE(ictest::setField(sender.db(), "faktura_z", docs.invoice, u"uk_iznupl", ictest::dec("5")));
    ASSERT_TRUE(ictest::setField(sender.db(), "faktura_s", docs.item2, u"tekst", QStringLiteral("Carina nova")));
    // while the import runs, another workstation here changes an item of the invoice
    auto other = receiver.openAnother();
    ictest::FakeProgress progress;
    // The progress callback is used to time the conflict: two documents are through at step 2, so
    // the change from the second connection hits the third, the kuna invoice.
    progress.atStep = [&](int step) {
        if (step == 2)
            ictest::setField(*other, "faktura_s", docs.item2, u"tekst", QStringLiteral("Carina ovdje"));
    };
    const auto r = import(packet(), &progress);
    EXPECT_EQ(r.imported, 3);
    ASSERT_EQ(r.notImported.size(), 1);
    // The reported reason must point to another workstation, so the clerk knows a repeated import
    // may succeed.
    EXPECT_TRUE(r.notImported[0].startsWith(QStringLiteral("SPEDFAKT 12-24"))) << r.notImported[0].toStdString();
    EXPECT_TRUE(r.notImported[0].contains(QStringLiteral("drugoj radnoj stanici"))) << r.notImported[0].toStdString();
    // its header not written either; the documents before and after it are
    const auto def = receiver.db().table(u"faktura_z");
    // The packet brought 5 for this field; still zero means the header was undone together with
    // the item that could not be written.
    EXPECT_TRUE(ictest::rowOf(receiver.db(), "faktura_z", docs.invoice)[def->fieldIndex(u"uk_iznupl")].number().isZero());
    // The other workstation's text wins over "Carina nova" from the packet.
    EXPECT_EQ(ictest::rowOf(receiver.db(), "faktura_s", docs.item2)[receiver.db().table(u"faktura_s")->fieldIndex(u"tekst")].text().trimmed(),
              QStringLiteral("Carina ovdje"));
    // One document before the failure and one after it, both complete.
    expectSameRow("zbpos_z", docs.consolidated);
    expectSameRow("faktura_z", docs.airInvoice);
}

// Cancelling is answered between documents, so those already taken stay and none is left half
// written.
TEST_F(PacketImportTest, ACancelStopsBetweenDocuments)
{
    ictest::FakeProgress progress;
    progress.cancelAt = 1;
    const auto r = import(packet(), &progress);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(r.message(), QStringLiteral("Učitavanje je prekinuto. Učitano dokumenata: 1 od 4."));
    // The total announced is the whole packet, even though the run stops after one document.
    EXPECT_EQ(progress.steps, 4);
    // The one document taken is the consolidated one: a single header with both of its singles.
    EXPECT_EQ(ictest::rowCount(receiver.db(), "zbpos_z"), 1);
    EXPECT_EQ(ictest::rowCount(receiver.db(), "pojpos_z"), 2);
    EXPECT_EQ(ictest::rowCount(receiver.db(), "faktura_z"), 0);
}
