// The services, exemptions and posting schemes through their forms: a currency
// found hidden by its code hands back its row; the foreign texts and the
// exemption rows written byte-exact from their grids; a share outside 0..100
// refused in its cell and again at the save; a tax type completed from its first
// letters, one that is none stopping the save; the heading of an exemption 0 until
// chosen; a posting scope stored as its code and shown again by its caption.

#include "tests/masterdata/CodeListFixture.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbase.h"
#include "masterdata/ForeignText.h"
#include "masterdata/MemoColumnGrid.h"
#include "masterdata/MemoGridCodeList.h"
#include "masterdata/OslDavFormSet.h"
#include "masterdata/RuledBox.h"
#include "masterdata/TaxRule.h"

using framework::CodeListFormSet;
using framework::ValueArray;
using framework::xtxtbase;
using masterdata::MemoColumnGrid;
using platform::Value;

namespace {

QString pad(const QString& s, int width)
{
    return s.leftJustified(width, u' ');
}

// The column of a result set's field name; -1 when there is none.
int columnOf(const ValueArray& r, const char* name)
{
    for (int c = 0; c < r.cols(); ++c)
        if (r.at(0, c).isText() && r.at(0, c).text() == QLatin1String(name))
            return c;
    return -1;
}

class ServicesAndTaxesTest : public mdtest::CodeListTest {
protected:
    // Typed into a cell of the grid and the cell left; whether it could be left.
    static bool cell(MemoColumnGrid* g, int row, int column, const QString& typed)
    {
        auto* box = qobject_cast<xtxtbase*>(g->opencell(row, column));
        EXPECT_NE(box, nullptr) << row << "," << column;
        if (!box)
            return false;
        box->typetext(typed);
        return g->closecell();
    }
    static QString shownCell(MemoColumnGrid* g, int row, int column)
    {
        return g->gridmodel()->data(g->gridmodel()->index(row, column)).toString().trimmed();
    }
};

TEST_F(ServicesAndTaxesTest, ACurrencyFoundByItsCodeHandsBackItsRow)
{
    mdtest::addRow(tdb.db(), "valuta", {{"sifra", Value(QStringLiteral("191"))}, {"tekst", Value(QStringLiteral("HRK"))},
                                        {"kozn", Value(QStringLiteral("kn"))}});
    mdtest::addRow(tdb.db(), "valuta", {{"sifra", Value(QStringLiteral("978"))}, {"tekst", Value(QStringLiteral("EUR"))},
                                        {"kozn", Value(QStringLiteral("EUR"))}});
    mdtest::addRow(tdb.db(), "usluge", {{"sifra", Value(QStringLiteral("S1"))}});
    auto* fs = open(QStringLiteral("usluge"));
    ASSERT_NE(fs, nullptr);
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    // a box of the service's currency that keeps what its lookup hands back
    ValueArray got;
    auto* box = new masterdata::RuledBox<xtxtbase>(fs->frmData());
    box->setrule([&got](ValueArray& r) { got = r; });
    box->controlsource = QStringLiteral("usluge.cid_val");
    box->initcontrol();
    EXPECT_EQ(box->lookup_id, QStringLiteral("VALUTA"));
    EXPECT_EQ(box->lookup_template, QStringLiteral("CVALUTA"));

    box->typetext(QStringLiteral("eur"));
    box->valid();
    EXPECT_EQ(box->textcolor(), QColor(0, 0, 0));
    EXPECT_EQ(box->value().text().trimmed(), QStringLiteral("EUR")) << "upper case";
    ASSERT_GE(columnOf(got, "SIFRA"), 0);
    EXPECT_EQ(got.at(1, columnOf(got, "SIFRA")).text().trimmed(), QStringLiteral("978"));
    EXPECT_EQ(got.at(1, columnOf(got, "KOZN")).text().trimmed(), QStringLiteral("EUR"));
    ASSERT_NE(box->picker(), nullptr);
    EXPECT_FALSE(box->picker()->lvisible) << "looked up hidden";

    // a code the list does not hold is refused
    box->typetext(QStringLiteral("XYZ"));
    box->valid();
    EXPECT_EQ(box->textcolor(), QColor(255, 0, 0));
    delete box;
}

TEST_F(ServicesAndTaxesTest, ForeignTextsAreWrittenByteExact)
{
    mdtest::addRow(tdb.db(), "usluge", {{"sifra", Value(QStringLiteral("S1"))}, {"tekst", Value(QStringLiteral("Prijevoz"))}});
    auto* fs = open<masterdata::MemoGridCodeList>(QStringLiteral("usluge"));
    ASSERT_NE(fs, nullptr);
    MemoColumnGrid* g = fs->memogrid();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->gridmodel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Jezik"));
    EXPECT_EQ(g->gridmodel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tekst stavke"));
    EXPECT_EQ(g->width(), g->columnWidth(0) + g->columnWidth(1) + 14);
    EXPECT_GE(g->columnWidth(1), 250);
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("usluge_ino_txt"), QStringLiteral("PARENTALIAS")).text(),
              QStringLiteral("USLUGE"));
    ASSERT_EQ(g->gridmodel()->rowCount(), 1) << "an empty memo shows a blank row";

    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    const QString eighty = QStringLiteral("Carinsko posredovanje pri uvozu i izvozu robe, s pripremom isprava za carinu ...");
    ASSERT_EQ(eighty.size(), 80);
    ASSERT_TRUE(cell(g, 0, 0, QStringLiteral("en")));
    EXPECT_EQ(shownCell(g, 0, 0), QStringLiteral("EN")) << "the code in upper case";
    ASSERT_TRUE(cell(g, 0, 1, QStringLiteral("Customs clearance")));
    ASSERT_TRUE(g->addrow());
    ASSERT_TRUE(cell(g, 1, 0, QStringLiteral("826")));   // no text: left out
    ASSERT_TRUE(g->addrow());
    ASSERT_TRUE(cell(g, 2, 1, eighty));                  // no code: kept
    ASSERT_TRUE(g->addrow());
    ASSERT_TRUE(cell(g, 3, 0, QStringLiteral("276")));
    ASSERT_TRUE(cell(g, 3, 1, QStringLiteral("Verzollung")));
    EXPECT_TRUE(fs->frmData()->lupdated());
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_FALSE(fs->frmData()->lupdated());

    const QString memo = pad(QStringLiteral("EN"), 10) + u'/' + pad(QStringLiteral("Customs clearance"), 80) + QStringLiteral("/\r")
                         + pad(QString(), 10) + u'/' + eighty + QStringLiteral("/\r")
                         + pad(QStringLiteral("276"), 10) + u'/' + pad(QStringLiteral("Verzollung"), 80) + QStringLiteral("/\r");
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "usluge", "ino_txt"), memo);
    // a document in a language reads its text back
    EXPECT_EQ(masterdata::ForeignText::find(memo, QStringLiteral("276")), QStringLiteral("Verzollung"));
    EXPECT_EQ(masterdata::ForeignText::find(memo, QStringLiteral("826")), std::nullopt);

    // shown again from the memo, the dropped row gone; a revert reads the memo again
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    ASSERT_EQ(g->gridmodel()->rowCount(), 3);
    EXPECT_EQ(shownCell(g, 1, 1), eighty);
    ASSERT_TRUE(cell(g, 0, 1, QStringLiteral("Izmjena")));
    fs->frmData()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(shownCell(g, 0, 1), QStringLiteral("Customs clearance"));
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "usluge", "ino_txt"), memo);
}

TEST_F(ServicesAndTaxesTest, ExemptionRowsAreCheckedAndWrittenByteExact)
{
    // the tax types in the picker's order are PDV, PP; stored the other way round
    mdtest::addRow(tdb.db(), "porezi", {{"sifra", Value(QStringLiteral("PP"))}, {"tekst", Value(QStringLiteral("Porez na potrošnju"))}});
    mdtest::addRow(tdb.db(), "porezi", {{"sifra", Value(QStringLiteral("PDV"))}, {"tekst", Value(QStringLiteral("PDV"))}});
    auto* fs = open<masterdata::OslDavFormSet>(QStringLiteral("osl_dav"));
    ASSERT_NE(fs, nullptr);
    MemoColumnGrid* g = fs->memogrid();
    ASSERT_NE(g, nullptr);
    QStringList headers;
    for (int c = 0; c < g->gridmodel()->columnCount(); ++c)
        headers << g->gridmodel()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QStringList({"Davanje", "Osl. %", "Osl. iznos"}));
    EXPECT_EQ(g->width(), g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2) + 14);

    // a new exemption whose heading was never chosen stores 0
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    qobject_cast<xtxtbase*>(fs->control(QStringLiteral("sifra")))->typetext(QStringLiteral("IZVOZ"));
    auto* heading = qobject_cast<framework::xopgbase*>(fs->control(QStringLiteral("knjfaktpoz")));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->options().size(), 5);
    EXPECT_EQ(heading->options()[1], QStringLiteral("Oslobođeno poreza - izvoz"));
    EXPECT_EQ(heading->chosen(), 0);

    // "P" completed to the first tax type beginning with it
    ASSERT_TRUE(cell(g, 0, 0, QStringLiteral("p")));
    EXPECT_EQ(shownCell(g, 0, 0), QStringLiteral("PDV"));

    // a share over 100 would make the tax negative: refused with a message, the
    // cell's share put back
    sink.clear();
    ASSERT_TRUE(cell(g, 0, 1, QStringLiteral("150")));
    ASSERT_FALSE(sink.entries().isEmpty());
    EXPECT_EQ(sink.entries().last().text, masterdata::TaxRule::shareError(mdtest::dec("150")));
    EXPECT_EQ(sink.entries().last().text, QStringLiteral("Postotak oslobođenja mora biti između 0 i 100."));
    EXPECT_EQ(shownCell(g, 0, 1), QStringLiteral("0,00"));
    ASSERT_TRUE(cell(g, 0, 1, QStringLiteral("50")));
    ASSERT_TRUE(cell(g, 0, 2, QStringLiteral("12,5")));
    ASSERT_TRUE(g->addrow());   // a row left blank is written too
    ASSERT_TRUE(g->closecell());
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_FALSE(fs->frmData()->lupdated());
    const QString memo = QStringLiteral("PDV       / 50,00/           12,50/\r"
                                        "          /  0,00/            0,00/\r");
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "osl_dav"), memo);
    EXPECT_EQ(stored("osl_dav", "knjfaktpoz"), QStringList({"0"}));
    EXPECT_EQ(masterdata::TaxRule::fromMemo(mdtest::dec("25"), QStringLiteral("PDV"), memo).tax(mdtest::dec("100")),
              mdtest::dec("12.5"));

    // the heading chosen; a tax type that is none stops the save, told, the edits
    // kept; so do rows that came with a share over 100
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    heading->choose(2);
    ASSERT_TRUE(cell(g, 0, 0, QStringLiteral("XX")));
    sink.clear();
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(sink.entries().isEmpty());
    EXPECT_EQ(sink.entries().last().text, QStringLiteral("Vrsta poreza \"XX\" ne postoji u vrstama poreza."));
    EXPECT_TRUE(fs->frmData()->lupdated()) << "the edits stay in the form";
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "osl_dav"), memo);
    EXPECT_EQ(stored("osl_dav", "knjfaktpoz"), QStringList({"0"}));

    platform::Cursor& c = *fs->datasession()->cursor(u"osl_dav");
    c.setValue(u"osl_dav", QStringLiteral("PDV       /150,00/            0,00/\r"));
    fs->frmData()->refreshform();
    EXPECT_EQ(shownCell(g, 0, 1), QStringLiteral("150,00"));
    sink.clear();
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    ASSERT_FALSE(sink.entries().isEmpty());
    EXPECT_EQ(sink.entries().last().text, QStringLiteral("Postotak oslobođenja mora biti između 0 i 100."));
    EXPECT_TRUE(fs->frmData()->lupdated());
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "osl_dav"), memo);
    ASSERT_TRUE(cell(g, 0, 1, QStringLiteral("100")));
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(mdtest::firstStored(tdb.db(), "osl_dav", "osl_dav"),
              QStringLiteral("PDV       /100,00/            0,00/\r"));
    EXPECT_EQ(stored("osl_dav", "knjfaktpoz"), QStringList({"2"}));
}

TEST_F(ServicesAndTaxesTest, APostingScopeIsStoredAsItsCode)
{
    auto* fs = open(QStringLiteral("sch_knj"));
    ASSERT_NE(fs, nullptr);
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    qobject_cast<xtxtbase*>(fs->control(QStringLiteral("id_scheme")))->typetext(QStringLiteral("USL"));
    auto* scope = qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("sch_scope")));
    auto* kind = qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("izn_tip2")));
    auto* side = qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("izn_dp2")));
    ASSERT_TRUE(scope && kind && side);
    EXPECT_EQ(scope->count(), 2) << "the scope has no blank item";
    EXPECT_EQ(kind->count(), 4);
    scope->choose(scope->findText(QStringLiteral("Račun - stavka")));
    kind->choose(kind->findText(QStringLiteral("Iznos poreza")));
    side->choose(side->findText(QStringLiteral("Potražni")));
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(stored("sch_knj", "sch_scope"), QStringList({"FAKSTA"}));
    EXPECT_EQ(stored("sch_knj", "izn_tip2"), QStringList({"IZNPOR"}));
    EXPECT_EQ(stored("sch_knj", "izn_dp2"), QStringList({"P"}));
    EXPECT_EQ(stored("sch_knj", "izn_tip1"), QStringList({""}));

    // opened again, the row shows the captions of its codes
    fs->release();
    flush();
    fs = open(QStringLiteral("sch_knj"));
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("sch_scope")))->currentText(),
              QStringLiteral("Račun - stavka"));
    EXPECT_EQ(qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("izn_tip2")))->currentText(),
              QStringLiteral("Iznos poreza"));
    EXPECT_EQ(qobject_cast<framework::xcbobase*>(fs->control(QStringLiteral("izn_tip1")))->currentText(), QString());
}

} // namespace
