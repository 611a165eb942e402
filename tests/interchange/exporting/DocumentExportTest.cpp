// "Snimi na disk" through the engine: the files of every format, the dialog, the
// file that cannot be written, the marking and the cancels.

#include "framework/procs/CodePage1250.h"
#include "interchange/exporting/DocumentExport.h"
#include "interchange/exporting/ExportFormat.h"
#include "interchange/packet/InternalPacket.h"
#include "interchange/packet/PacketReader.h"
#include "tests/interchange/exporting/GoldenDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace interchange;

namespace {

// Each test gets its own database, temporary directory and fakes. The fakes steer the exporter:
// the dialog's answer is the path to write, and the progress can cancel or run code at a step.
class DocumentExportTest : public ::testing::Test {
protected:
    // The fixed day in 2013 makes the proposed file names predictable: SAP_R_3 gives
    // "Q4IF_13_SAP".
    DocumentExportTest() : clock(QDate(2013, 3, 15)), exporter(tdb.db(), clock, dialogs, &progress)
    {
        dialogs.answer = dir.filePath(QStringLiteral("izlaz.txt"));
    }

    // Reads the row anew from the database at each call. A key with no row in faktura_z counts as
    // not posted, so a false answer does not prove that the invoice is there.
    bool posted(const QString& key)
    {
        const auto row = ictest::rowOf(tdb.db(), QStringLiteral("faktura_z"), key);
        return !row.isEmpty() && row[tdb.db().table(u"faktura_z")->fieldIndex(u"accounted")].logical();
    }

    // The exporter is declared last because members are initialised in the order of declaration,
    // and its constructor is handed the database, the clock, the dialogs and the progress.
    testsupport::TestDatabase tdb;
    QTemporaryDir dir;
    ictest::FakeClock clock;
    ictest::FakeDialogs dialogs;
    ictest::FakeProgress progress;
    DocumentExport exporter;
};

} // namespace

TEST_F(DocumentExportTest, TheAccountingFilesAreTheGoldenFilesAndShipmentsGiveNoRecord)
{
    QList<SelectedDocument> list = ictest::goldenDatabase(tdb.db());
    // other invoices, so that the ticked ones are a small part of the tables
    for (int i = 0; i < 30; ++i) {
        // The numbers 900 to 929 belong to invoices that are not in the list, so none of them may
        // show up in the files.
        const QString k = ictest::addRow(tdb.db(), "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", QString::number(900 + i)}});
        for (int l = 0; l < 2; ++l)
            ictest::addRow(tdb.db(), "faktura_s", {{"id_parent", k}, {"sifra", "PRIJEVOZ"}, {"iznbp", ictest::dec("1")}});
    }
    ictest::SenderDocuments shipments(tdb.db());
    list.prepend(shipments.all()[0]);                // a ticked consolidated shipment
    // After the prepend, index 3 lies behind the shipment and the first two invoices, so the
    // exporter meets a shipment between two invoices too.
    list.insert(3, shipments.all()[1]);              // and a single one among the invoices
    for (const auto& [format, golden] : {std::pair{"ORBIKAS_1_0", "orbikas_1_0.txt"}, {"ORBIKAS_1_1", "orbikas_1_1.txt"},
                                         {"SAP_R_3", "sap_r3.txt"}}) {
        // All three formats go to the same path, so each save has to replace the file of the one
        // before. The last argument is false: the invoices are exported without being marked.
        const auto r = exporter.save(list, QString::fromLatin1(format), false);
        EXPECT_TRUE(r.written) << format << ": " << r.messages.join(u'\n').toStdString();
        EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(u'\n').toStdString();
        EXPECT_EQ(ictest::readFile(*dialogs.answer), postingfixture::golden(golden)) << format;
    }
    // posted() looks in faktura_z only, so the check is limited to the kinds with FAKT in their
    // id.
    for (const SelectedDocument& d : list)
        if (d.docTypeId.contains(u"FAKT"))
            EXPECT_FALSE(posted(d.uqId));
}

TEST_F(DocumentExportTest, TheDialogProposesTheFormatsFile)
{
    // A dialog without an answer stands for the user cancelling it; the fake still records the
    // prompt, name and extension it was called with.
    dialogs.answer.reset();
    const struct {
        const char* format;
        const char* name;
        const char* extension;
    } cases[] = {{"INT_1_0", "ZORVANETAData", "XML"}, {"ORBIKAS_1_0", "Q4IF1300001", "TXT"},
                 {"ORBIKAS_1_1", "Q4IF1300001", "TXT"}, {"SAP_R_3", "Q4IF_13_SAP", "TXT"}};
    for (const auto& c : cases) {
        // An empty list will do here, since the dialog comes before any building. Marking is asked
        // for, yet the cancel ends the save first.
        const auto r = exporter.save({}, QString::fromLatin1(c.format), true);
        EXPECT_TRUE(r.cancelled);
        EXPECT_FALSE(r.written);
        EXPECT_EQ(dialogs.prompt, QStringLiteral("Snimi datoteku s podacima"));
        EXPECT_EQ(dialogs.proposed, QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs.extension, QString::fromLatin1(c.extension));
    }
    EXPECT_TRUE(progress.seen.isEmpty()) << "nothing is built after a cancelled dialog";
    QStringList captions;
    for (const ExportFormat& f : ExportFormat::all())
        captions << f.caption;
    EXPECT_EQ(captions, (QStringList{"Interni v1.0", "ORBIKAS v1.0", "ORBIKAS v1.1 - sheme iz šifarnika",
                                     "SAP R3 v1.0 - sheme iz šifarnika"}));
    EXPECT_EQ(ExportFormat::initial(), QStringLiteral("SAP_R_3"));
    // The two digits follow the year of the date passed in: 2009 gives 09, where the clock's 2013
    // gave 13 above.
    EXPECT_EQ(ExportFormat::proposedName(QStringLiteral("SAP_R_3"), QDate(2009, 1, 1)), QStringLiteral("Q4IF_09_SAP"));
}

TEST_F(DocumentExportTest, AFileThatCannotBeWrittenKeepsTheOldOneAndMarksNothing)
{
    const QList<SelectedDocument> list = ictest::goldenDatabase(tdb.db());
    const QString readOnly = dir.filePath(QStringLiteral("stara.txt"));
    ASSERT_TRUE(ictest::writeFile(readOnly, "stari sadrzaj"));
    // The write permission is taken away after the old content is in place, so the file exists but
    // cannot be opened for writing.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    const struct {
        QString path;
        // A part of the reason expected in the message; each of the three paths fails in its own
        // way: a read-only file, a directory that does not exist and a directory closed to
        // writing.
        const char* reason;
    } cases[] = {{readOnly, "samo za čitanje"},
                 {dir.filePath(QStringLiteral("nema/izlaz.txt")), "ne postoji"},
                 {dir.filePath(QStringLiteral("zatvorena/izlaz.txt")), "ne može se pisati"}};
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zatvorena")));
    // Read and execute without write: the directory can be entered, but no file can be created in
    // it.
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("zatvorena")), QFile::ReadOwner | QFile::ExeOwner));
    for (const auto& c : cases)
        for (const char* format : {"INT_1_0", "SAP_R_3"}) {
            dialogs.answer = c.path;
            // Marking is asked for in each case, so the check below shows that a failed write also
            // stops the marking.
            const auto r = exporter.save(list, QString::fromLatin1(format), true);
            EXPECT_FALSE(r.written);
            ASSERT_EQ(r.messages.size(), 1) << r.messages.join(u'\n').toStdString();
            EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("Datoteka \"%1\" nije zapisana: ").arg(QDir::toNativeSeparators(c.path))))
                << r.messages[0].toStdString();
            EXPECT_TRUE(r.messages[0].contains(QString::fromUtf8(c.reason))) << r.messages[0].toStdString();
        }
    EXPECT_EQ(ictest::readFile(readOnly), QByteArray("stari sadrzaj"));
    // The missing directory is not created on the way to the failure.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nema"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("zatvorena/izlaz.txt"))));
    // Write permission is given back so that QTemporaryDir can remove the directory with its
    // contents at the end.
    QFile::setPermissions(dir.filePath(QStringLiteral("zatvorena")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const SelectedDocument& d : list)
        EXPECT_FALSE(posted(d.uqId));

    // a longer file there before keeps exactly the new records
    dialogs.answer = dir.filePath(QStringLiteral("dulja.txt"));
    // The old file is 100000 bytes of 'x'. If the new records were written over it without cutting
    // it off, the rest of the x's would follow them and the comparison would fail.
    ASSERT_TRUE(ictest::writeFile(*dialogs.answer, QByteArray(100000, 'x')));
    ASSERT_TRUE(exporter.save(list, QStringLiteral("SAP_R_3"), false).written);
    EXPECT_EQ(ictest::readFile(*dialogs.answer), postingfixture::golden("sap_r3.txt"));
}

TEST_F(DocumentExportTest, TheInternalPacketMarksTheTickedInvoicesOnly)
{
    ictest::SenderDocuments docs(tdb.db());
    QList<SelectedDocument> list = docs.all();
    // The whole row is kept, not just one field, so that any change the marking made to a shipment
    // would show.
    const auto shipmentBefore = ictest::rowOf(tdb.db(), QStringLiteral("zbpos_z"), docs.consolidated);
    const QString other = ictest::addRow(tdb.db(), "faktura_z", {{"item_id", "SPEDFAKT"}, {"ozn_dok", "13-24"}});
    // The first member is the tick. This invoice exists in the database, so only the missing tick
    // keeps it out of the packet and out of the marking.
    list.append({false, "SPEDFAKT", other, "13-24", QDate(2024, 3, 15)});   // unticked
    const auto r = exporter.save(list, QStringLiteral("INT_1_0"), true);
    ASSERT_TRUE(r.written) << r.messages.join(u'\n').toStdString();
    // The count takes in the air invoice, which was posted already; the two shipments are in the
    // packet but not in the count.
    EXPECT_EQ(r.marked, 2);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("Označeno kao proknjiženo: 2 računa.")});
    EXPECT_TRUE(posted(docs.invoice));
    EXPECT_TRUE(posted(docs.airInvoice));     // posted before, still posted
    EXPECT_FALSE(posted(other));
    // The reader asks for the table definitions by name through this function, so the packet is
    // read against the tables of the test database.
    const auto read = PacketReader::read(ictest::readFile(*dialogs.answer),
                                         [this](const QString& t) { return tdb.db().table(t); });
    ASSERT_TRUE(read.ok());
    QStringList keys;
    for (const PacketDocument& d : read.documents)
        keys << d.uqId;
    // The packet keeps the order of the list, and the keys are those of the sender's rows.
    EXPECT_EQ(keys, (QStringList{docs.consolidated, docs.dispatched, docs.invoice, docs.airInvoice}));
    // the shipments are not touched
    EXPECT_EQ(ictest::rowOf(tdb.db(), QStringLiteral("zbpos_z"), docs.consolidated), shipmentBefore);
}

TEST_F(DocumentExportTest, MarkingNamesWhatItCannotMarkAndAConflictMarksNothing)
{
    QList<SelectedDocument> list = ictest::goldenDatabase(tdb.db());
    // one deleted, one renumbered since the list was made
    {
        // The block ends the session, and with it the cursor, before the export starts.
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("faktura_z"), QStringLiteral("f"));
        platform::Cursor& f = *s.cursor(u"f");
        for (f.goTop(); !f.eof(); f.skip())
            if (f.value(u"uq_id").text().trimmed() == list[5].uqId)
                ASSERT_TRUE(f.deleteCurrent() && f.commit());
    }
    // Only the number changes; the key stays, so the exporter finds the row and has to compare its
    // number with the one in the list.
    ASSERT_TRUE(ictest::setField(tdb.db(), "faktura_z", list[4].uqId, u"ozn_dok", QStringLiteral("124")));
    auto r = exporter.save(list, QStringLiteral("INT_1_0"), true);
    ASSERT_TRUE(r.written);
    // The four unchanged invoices are marked although two others cannot be: a deleted or
    // renumbered invoice is named and passed over, while the conflict further down undoes the
    // whole marking.
    EXPECT_EQ(r.marked, 4);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0], QStringLiteral("Označeno kao proknjiženo: 4 računa.\nNisu označeni:\n"
                                            "SPEDFAKT 123 (ključ 0100000005): broj mu je u međuvremenu promijenjen u 124.\n"
                                            "SPEDFAKT ZL-17 (ključ 0100000006): obrisan je u međuvremenu."));
    EXPECT_FALSE(posted(list[4].uqId));

    // another workstation changes an invoice after the marking read it and before it
    // is written: nothing is marked. (SQLite lets no other workstation write while the
    // marking's transaction runs, so there the change cannot come between.)
    if (!testsupport::usingPostgres())
        return;
    // The first save marked these four. They are set back so that a posted flag at the end could
    // only come from the second save.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ictest::setField(tdb.db(), "faktura_z", list[i].uqId, u"accounted", false));
    // A second connection to the same database plays the other workstation.
    auto other = tdb.openAnother();
    // The callback acts only while the label is that of the marking, at step 1, since the building
    // of the packet reports steps as well. It changes an amount and not the posted flag: a change
    // to another field of the row is a conflict too.
    progress.atStep = [&](int step) {
        if (step == 1 && progress.label.startsWith(QStringLiteral("Označavanje")))
            EXPECT_TRUE(ictest::setField(*other, "faktura_z", list[2].uqId, u"uk_iznupl", ictest::dec("1")));
    };
    dialogs.answer = dir.filePath(QStringLiteral("drugi.xml"));
    // The first four leave out the renumbered and the deleted invoice, so the conflict is the one
    // thing that can go wrong.
    r = exporter.save(list.mid(0, 4), QStringLiteral("INT_1_0"), true);
    // The packet is on disk before the marking begins, so the result says written although no
    // invoice was marked.
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.marked, 0);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].startsWith(QStringLiteral("Račun SPEDFAKT 12-9 (ključ 0100000003) nije označen kao proknjižen: ")))
        << r.messages[0].toStdString();
    EXPECT_TRUE(r.messages[0].endsWith(QStringLiteral("Nijedan račun nije označen."))) << r.messages[0].toStdString();
    // The conflict was on list[2], yet the other three must be unposted too: the marking holds for
    // all of them or for none.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(posted(list[i].uqId)) << i;
}

TEST_F(DocumentExportTest, ACancelAndARefusedPacketWriteAndMarkNothing)
{
    const QList<SelectedDocument> list = ictest::goldenDatabase(tdb.db());
    for (const char* format : {"INT_1_0", "ORBIKAS_1_0"}) {
        // The progress asks for a cancel at step 1, after the dialog has given its path, so this
        // cancel falls into the building and not into the dialog.
        progress.cancelAt = 1;
        dialogs.answer = dir.filePath(QString::fromLatin1(format));
        const auto r = exporter.save(list, QString::fromLatin1(format), true);
        EXPECT_TRUE(r.cancelled) << format;
        EXPECT_FALSE(r.written);
        EXPECT_FALSE(QFile::exists(*dialogs.answer));
    }
    // With -1 no step cancels, so the saves below run to their own end.
    progress.cancelAt = -1;
    // the euro invoice without its "HNB" rate: ORBIKAS refuses, SAP writes blank kuna fields
    {
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("teclist"), QStringLiteral("t"));
        platform::Cursor& t = *s.cursor(u"t");
        // Every "HNB" list passes to another bank. The lists and their rates are still there, so
        // the export fails to find a rate only because it looks by bank.
        for (t.goTop(); !t.eof(); t.skip())
            if (t.value(u"id_banke").text().trimmed() == u"HNB")
                ASSERT_TRUE(t.setValue(u"id_banke", QStringLiteral("PBZ")) && t.commit());
    }
    dialogs.answer = dir.filePath(QStringLiteral("orbikas.txt"));
    // One invoice that cannot be converted refuses the whole file: the message names it, and
    // neither the file nor a mark is left, though marking was asked for.
    auto r = exporter.save(list, QStringLiteral("ORBIKAS_1_1"), true);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains(QStringLiteral("12-09"))) << r.messages[0].toStdString();
    EXPECT_TRUE(r.messages[0].endsWith(QStringLiteral("Ništa nije zapisano ni označeno."))) << r.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(*dialogs.answer));
    r = exporter.save(list, QStringLiteral("SAP_R_3"), false);
    EXPECT_TRUE(r.written);
    for (const SelectedDocument& d : list)
        EXPECT_FALSE(posted(d.uqId));
}

TEST_F(DocumentExportTest, AnInvoiceDeletedSinceTheListIsLeftOutAndNamed)
{
    QList<SelectedDocument> list = ictest::goldenDatabase(tdb.db());
    // Ticked, but with a key that no row in faktura_z has, just as if the invoice had been deleted
    // after the list was made.
    list.append({true, "SPEDFAKT", "XXXX000001", "99-99", QDate(2013, 1, 2)});
    const auto r = exporter.save(list, QStringLiteral("SAP_R_3"), false);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.messages, QStringList{QStringLiteral("Račun SPEDFAKT 99-99 (ključ XXXX000001) obrisan je nakon izdvajanja i nije zapisan.")});
    // The file equals the golden one byte for byte, so the missing invoice leaves no blank or
    // partial record behind.
    EXPECT_EQ(ictest::readFile(*dialogs.answer), postingfixture::golden("sap_r3.txt"));
}

TEST_F(DocumentExportTest, TheOlderExportWritesThePacketAsBuiltAndMarksNothing)
{
    ictest::SenderDocuments docs(tdb.db());
    // every listed row is packed, ticked or not, posted or not
    QList<SelectedDocument> list = docs.all();
    // list[2] is the invoice. It is unticked here and still among the four documents read back,
    // because records() does not look at the tick.
    list[2].selected = false;
    platform::DataSession s(tdb.db());
    const auto records = InternalPacket::records(s, list);
    ASSERT_TRUE(records);
    dialogs.answer = dir.filePath(QStringLiteral("pelu.xml"));
    // Saving twice to one path shows that the records can be used again and that the second save
    // replaces the first file.
    for (int i = 0; i < 2; ++i) {
        const auto r = exporter.saveBuilt(*records, QStringLiteral("INT_1_0"));
        EXPECT_TRUE(r.written) << r.messages.join(u'\n').toStdString();
        EXPECT_EQ(r.marked, 0);
        EXPECT_EQ(dialogs.proposed, QStringLiteral("ZORVANETAData"));
    }
    const QByteArray first = ictest::readFile(*dialogs.answer);
    const auto read = PacketReader::read(first, [this](const QString& t) { return tdb.db().table(t); });
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.documents.size(), 4);
    EXPECT_FALSE(posted(docs.invoice));
    // before any packet is built: the schema and no record
    dialogs.answer = dir.filePath(QStringLiteral("prazno.xml"));
    // No records still give a file; the check below looks for the opening tag of a record in it.
    EXPECT_TRUE(exporter.saveBuilt({}, QStringLiteral("INT_1_0")).written);
    EXPECT_FALSE(ictest::readFile(*dialogs.answer).contains("<coutputdocdata>"));
    dialogs.answer.reset();
    EXPECT_TRUE(exporter.saveBuilt(*records, QStringLiteral("INT_1_0")).cancelled);
}
