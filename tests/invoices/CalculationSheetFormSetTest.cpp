// The calculation sheet through the framework's calls: the shipment picked into the
// header, lines entered through their boxes and saved with their sheet's key, a
// sheet deleted with its lines, the line form's failures and the print of one sheet
// per paying party.

#include "invoices/CalculationSheetFormSet.h"
#include "tests/invoices/DocumentFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"

using namespace invtest;
using invoices::CalculationSheetFormSet;
using platform::Value;

namespace {

// Drives an opened sheet set by form tasks and typed boxes. The helpers chain: newSheet leaves a
// saved header with its lines shown, and line then needs that state to enter a line under it.
class CalculationSheetTest : public DocumentTest<CalculationSheetFormSet> {
protected:
    CalculationSheetTest() : DocumentTest("obracun") {}

    // A fatal failure in SetUp keeps the test body from running, so the tests can use the opened
    // set without checking it again.
    void SetUp() override
    {
        ASSERT_NE(open(), nullptr);
    }
    // A new sheet typed and saved by "Stavke", its lines shown.
    void newSheet(const char* mark)
    {
        form("frmBrowse")->exectask(QStringLiteral("NEW"));
        type("frmData", "ozn_obrac", QString::fromLatin1(mark));
        // An ASSERT here returns from this helper only; the calling test goes on and would then
        // fail at its own checks.
        ASSERT_TRUE(fs->frmData()->exectask(QStringLiteral("STAVKE")));
    }
    // A line typed into the line form and saved.
    void line(const char* party, const char* service, const char* base)
    {
        form("frmBrowse1")->exectask(QStringLiteral("NEW"));
        type("frmdata1", "id_stranke", QString::fromLatin1(party));
        type("frmdata1", "ozn_stavke", QString::fromLatin1(service));
        type("frmdata1", "iznbp_s", QString::fromLatin1(base));
        form("frmdata1")->exectask(QStringLiteral("SAVE"));
        // Mode 0 means the line has no pending edit, so the save went through. The check names
        // party and service because one test enters several lines.
        EXPECT_EQ(mode("OBRACUN_S"), 0) << party << " " << service;
    }
};

TEST_F(CalculationSheetTest, APickedShipmentFillsTheHeaderAndAddsNoLine)
{
    form("frmBrowse")->exectask(QStringLiteral("NEW"));
    type("frmData", "ozn_pos", QStringLiteral("PJ-24-7"));
    EXPECT_EQ(current("OBRACUN_Z", "id_posilj"), u"ALPEN-HANDEL");
    EXPECT_TRUE(current("OBRACUN_Z", "tx_posilj").contains(u"NAZIV=Alpen Handel GmbH"));
    EXPECT_EQ(current("OBRACUN_Z", "brutto"), u"1234,50");
    EXPECT_EQ(current("OBRACUN_Z", "ozn_scheme"), u"SCH-UVOZ");
    EXPECT_EQ(current("OBRACUN_Z", "opirobe"), u"Strojni dijelovi");
    EXPECT_EQ(current("OBRACUN_Z", "brkoleta"), u"4");
    EXPECT_EQ(current("OBRACUN_Z", "opikoleta"), u"Palete");
    ASSERT_TRUE(fs->frmData()->exectask(QStringLiteral("SAVE")));
    EXPECT_EQ(stored("obracun_z", "ozn_pos"), QStringList{"PJ-24-7"});
    // The header save must leave the line table empty, although the shipment has just filled
    // parties and goods.
    EXPECT_TRUE(stored("obracun_s", "uq_id").isEmpty()) << "lines are entered by hand only";
}

TEST_F(CalculationSheetTest, LinesTakeTheSheetsKeyAndTheTaxRoundedWhereItIsFormed)
{
    newSheet("OB-1");
    const QString sheet = current("OBRACUN_Z", "uq_id");
    form("frmBrowse1")->exectask(QStringLiteral("NEW"));
    // A foreign sheet key is planted in the new line. The save has to overwrite it, which the
    // comparison with the header's uq_id shows further down.
    cursor("OBRACUN_S").setValue(u"uq_idobrac", Value(QStringLiteral("DRUGI")));
    type("frmdata1", "id_stranke", QStringLiteral("SAVA-UVOZ"));
    EXPECT_TRUE(current("OBRACUN_S", "tx_stranke").contains(u"NAZIV=Sava Uvoz d.o.o."));
    type("frmdata1", "ozn_stavke", QStringLiteral("CARINJENJE"));
    EXPECT_EQ(current("OBRACUN_S", "txt_stavke"), u"Carinsko posredovanje");
    EXPECT_EQ(current("OBRACUN_S", "por_stopa"), u"25,00");
    EXPECT_EQ(current("OBRACUN_S", "cid_val"), u"HRK");
    // 25 % of 10,01 is 2,5025, rounded to 2,50 as soon as the tax is formed. The line's total adds
    // the rounded tax: 10,01 + 2,50 = 12,51.
    type("frmdata1", "iznbp_s", QStringLiteral("10,01"));
    EXPECT_EQ(current("OBRACUN_S", "iznpor"), u"2,50");
    EXPECT_EQ(current("OBRACUN_S", "iznos"), u"12,51");
    type("frmdata1", "iznbp_p", QStringLiteral("999"));
    EXPECT_EQ(current("OBRACUN_S", "iznos"), u"12,51") << "the offered amount changes nothing";

    // an exemption of 100 % for the line's tax type; emptied, the line is taxed again
    type("frmdata1", "id_porosl", QStringLiteral("IZVOZ"));
    EXPECT_EQ(current("OBRACUN_S", "osl_stopa"), u"100,00");
    EXPECT_EQ(current("OBRACUN_S", "iznpor"), u"0,00");
    // This exemption exists but does not cover the line's tax type, so the share has to fall from
    // 100,00 back to 0,00 and not keep the value of the exemption before it.
    type("frmdata1", "id_porosl", QStringLiteral("TROSARINA"));
    EXPECT_EQ(current("OBRACUN_S", "osl_stopa"), u"0,00") << "its list lacks the line's tax type";
    // The full exemption is set again first, so that the share stands at 100,00 before the box is
    // emptied. Coming straight from TROSARINA, the share would be 0,00 already and the next check
    // would prove nothing.
    type("frmdata1", "id_porosl", QStringLiteral("IZVOZ"));
    type("frmdata1", "id_porosl", QString());
    EXPECT_EQ(current("OBRACUN_S", "osl_stopa"), u"0,00") << "no exemption, no exempt share";
    EXPECT_EQ(current("OBRACUN_S", "iznpor"), u"2,50");

    form("frmdata1")->exectask(QStringLiteral("SAVE"));
    // The table is read back as well as the cursor, since the cursor alone would not show that the
    // key and the rounded amounts were written.
    EXPECT_EQ(stored("obracun_s", "uq_idobrac"), QStringList{sheet});
    EXPECT_EQ(stored("obracun_s", "iznpor"), QStringList{"2,50"});
    EXPECT_EQ(stored("obracun_s", "iznos"), QStringList{"12,51"});
    EXPECT_EQ(mode("OBRACUN_S"), 0);
    EXPECT_TRUE(navigates("OBRACUN_S"));
    EXPECT_TRUE(form("frmBrowse1")->visible());
    EXPECT_TRUE(form("frmdata1")->visible()) << "the line form stays open beside the list";
}

TEST_F(CalculationSheetTest, DeletingASheetAsksAndTakesItsLinesALineDeleteAsksToo)
{
    newSheet("OB-1");
    line("SAVA-UVOZ", "CARINJENJE", "100");
    line("DRAVA-SPED", "PAUSAL", "10");
    // The first sheet's line list is left and its header form saved before the second sheet is
    // begun.
    form("frmBrowse1")->exectask(QStringLiteral("EXIT"));
    form("frmData")->exectask(QStringLiteral("SAVE"));
    newSheet("OB-2");
    line("SAVA-UVOZ", "CARINJENJE", "50");
    ASSERT_EQ(stored("obracun_s", "uq_id").size(), 3);

    // The sink answers the message boxes: 7 stands for No and 6 for Yes. The same DELETE runs with
    // both answers, so the only difference is the clerk's choice.
    sink.answer = 7;
    form("frmBrowse1")->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(stored("obracun_s", "uq_id").size(), 3) << "a line is deleted only when the clerk says so";
    EXPECT_TRUE(sink.texts().contains(u"Želite obrisati podatak ?"));
    sink.answer = 6;
    form("frmBrowse1")->exectask(QStringLiteral("DELETE"));
    // The line with 50 belonged to OB-2, the sheet shown. The two lines of OB-1 must survive,
    // which shows that a line delete does not reach into another sheet.
    EXPECT_EQ(stored("obracun_s", "iznbp_s"), (QStringList{"100,00", "10,00"}));

    // The current sheet is still OB-2, so the set has to move to OB-1 before the sheet delete; the
    // ASSERT guards against deleting the wrong one.
    fs->movefirst();
    ASSERT_EQ(current("OBRACUN_Z", "ozn_obrac"), u"OB-1");
    form("frmBrowse")->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(stored("obracun_z", "ozn_obrac"), QStringList{"OB-2"});
    // Empty because both sheets are accounted for: OB-2 lost its single line above, and the two
    // lines of OB-1 go with their header.
    EXPECT_TRUE(stored("obracun_s", "uq_id").isEmpty());
}

TEST_F(CalculationSheetTest, ALineChangedElsewhereFailsItsSaveAndKeepsTheEditsModeAndLock)
{
    newSheet("OB-1");
    line("SAVA-UVOZ", "CARINJENJE", "100");
    {
        // A second session on the same database plays the other workstation. It changes the
        // description while the form edits the amount, so the save must fail on the changed row
        // even though the two edits touch different fields. The block ends this session before the
        // edit begins.
        platform::DataSession other(tdb.db());
        other.use(QStringLiteral("obracun_s"), QStringLiteral("s"));
        platform::Cursor& s = *other.cursor(u"s");
        s.goTop();
        s.setValue(u"txt_stavke", Value(QStringLiteral("Drugdje")));
        ASSERT_TRUE(s.commit());
    }
    form("frmBrowse1")->exectask(QStringLiteral("EDIT"));
    type("frmdata1", "iznbp_s", QStringLiteral("200"));
    form("frmdata1")->exectask(QStringLiteral("SAVE"));
    // The table keeps the old amount while the cursor keeps the typed one, so the clerk loses
    // nothing and can still see what was not saved.
    EXPECT_EQ(stored("obracun_s", "iznbp_s"), QStringList{"100,00"});
    EXPECT_EQ(current("OBRACUN_S", "iznbp_s"), u"200,00") << "the edits stay in the line form";
    EXPECT_NE(mode("OBRACUN_S"), 0);
    EXPECT_FALSE(navigates("OBRACUN_S")) << "no move can leave the edits behind";
    EXPECT_TRUE(form("frmdata1")->visible());
}

TEST_F(CalculationSheetTest, PrintsOneSheetPerPayingPartyFromTheStoredLines)
{
    if (!shiptest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(shiptest::applyConfigRows(tdb.db()));
    newSheet("OB-7");
    line("SAVA-UVOZ", "CARINJENJE", "100");
    line("DRAVA-SPED", "PAUSAL", "10");
    line("SAVA-UVOZ", "CARINJENJE", "50");
    // an edit not yet saved does not print
    form("frmBrowse1")->exectask(QStringLiteral("NEW"));
    // The amount goes straight into the cursor of an unsaved line. If the print read the cursor
    // and not the table, 5000 would show up in the totals or the text.
    cursor("OBRACUN_S").setValue(u"iznbp_s", Value(dec("5000")));

    for (framework::xfrmstd* f : fs->forms())
        EXPECT_EQ(f->cobrasci, u"SPEDOBRACUN") << "F2 on " << f->objectName().toStdString();
    // The print name is passed with blanks around it, so it has to be recognised trimmed.
    ASSERT_TRUE(fs->openprintdata(QStringLiteral(" SPEDOBRACUN ")));
    platform::DataSession& s = *fs->datasession();
    platform::Cursor& zag = *s.cursor(u"zaglavlje");
    QStringList parties;
    // Groups come in the order of the party key, not of entry. SAVA-UVOZ has 100 + 50 = 150,00 and
    // 37,50 tax, so 187,50; DRAVA-SPED has 10,00 and 1,00 tax, so 11,00.
    for (zag.goTop(); !zag.eof(); zag.skip())
        parties << zag.value(u"id_stranke").text().trimmed() + u' ' + s.settings().toText(zag.value(u"uk_iznpla")).trimmed();
    EXPECT_EQ(parties, (QStringList{"DRAVA-SPED 11,00", "SAVA-UVOZ 187,50"}));
    QString error;
    const QString text = shiptest::printedText(s, QStringLiteral("SPEDOBRACUN"), &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    // pdftotext ends a page with a form feed, so the empty part after the last one is skipped to
    // make the count equal the pages.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << "a sheet per paying party";
    EXPECT_TRUE(pages[0].contains(u"Drava Špedicija d.o.o.")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(u"11,00"));
    EXPECT_FALSE(pages[0].contains(u"Sava Uvoz"));
    EXPECT_TRUE(pages[1].contains(u"Sava Uvoz d.o.o.")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(u"150,00"));
    EXPECT_TRUE(pages[1].contains(u"37,50"));
    EXPECT_TRUE(pages[1].contains(u"187,50"));
    EXPECT_FALSE(text.contains(u"5.000,00"));
    EXPECT_TRUE(fs->closeprintdata(QStringLiteral("SPEDOBRACUN")));
    // Closing the print data must also close both cursors it opened in the form set's own session.
    EXPECT_FALSE(s.isOpen(u"zaglavlje"));
    EXPECT_FALSE(s.isOpen(u"stavke"));
}

} // namespace
