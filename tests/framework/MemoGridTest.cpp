// The memo grid: memo rows read into its cursor and written back through the
// grid with its row rule, cells that are bound boxes, the refusal of a value the
// delimited format cannot keep, and leaving the grid.

#include "FormSetFixture.h"

#include "framework/MemoRows.h"
#include "framework/xchkstd.h"
#include "framework/xclmnstd.h"
#include "framework/xgrdstdmemo.h"
#include "framework/xtxtbase.h"

using namespace framework;
using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

// A goods-value grid: the amount above 0 with a currency is written.
class GoodsValueGrid : public xgrdstdmemo {
public:
    using xgrdstdmemo::xgrdstdmemo;
    void setgrid() override
    {
        xgrdstd::setgrid();
        for (xclmnstd* c : columns())
            c->readonly = false;
        bindcolumns();
    }
    bool memodatarule() override
    {
        platform::Cursor* c = gridmodel()->cursor();
        return c->value(u"iznos").number() > platform::Decimal(0) && !c->value(u"valuta").isBlank();
    }
};

class MemoGridTest : public formsettest::FormSetTest {
protected:
    GoodsValueGrid* makeGrid(formsettest::TestFormSet* fs)
    {
        platform::DataSession& s = *fs->datasession();
        EXPECT_TRUE(s.createCursor(QStringLiteral("GV"),
                                   {FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 12, 2),
                                    FieldDef::make(QStringLiteral("valuta"), FieldType::Character, 3),
                                    FieldDef::make(QStringLiteral("datum"), FieldType::Date),
                                    FieldDef::make(QStringLiteral("ok"), FieldType::Logical)}));
        fs->adddatasource(QStringLiteral("GV"));
        auto* g = new GoodsValueGrid(fs->frmBrowse());
        g->recordsource = QStringLiteral("GV");
        g->cdatasource = QStringLiteral("HDR.napomena");
        g->cflddelimiter = QStringLiteral(" / ");
        g->Init();
        return g;
    }
    static QString cell(xgrdstd* g, int row, int col)
    {
        return g->gridmodel()->data(g->gridmodel()->index(row, col)).toString().trimmed();
    }
};

TEST_F(MemoGridTest, RowsRoundTripThroughTheGrid)
{
    seed({{QStringLiteral("A"), {}}});
    auto* fs = open();
    GoodsValueGrid* g = makeGrid(fs);
    ASSERT_EQ(fs->frmBrowse()->aMemoGrids.size(), 1);
    EXPECT_EQ(fs->frmBrowse()->aMemoGrids[0].data(), g);
    EXPECT_TRUE(g->lLocalNavigation);

    // An empty memo shows one blank row; written back by the rule it stays empty.
    g->readmemodata();
    EXPECT_EQ(g->gridmodel()->rowCount(), 1);
    ASSERT_TRUE(g->writememodata(QString()));
    EXPECT_EQ(fs->hdr().value(u"napomena").text(), QString());

    // Every field kind, a last line without its carriage return, and a malformed line
    // (text for the amount, no date, no ".t.", a part too many) that the rule drops.
    fs->hdr().setValue(u"napomena", QStringLiteral("    150,50/EUR/15.03.2024/.T./\r"
                                                   "xx/ZZZ/31.02.2024/da/višak/\n"
                                                   "  20/USD/01.01.2025/.f./"));
    g->readmemodata();
    ASSERT_EQ(g->gridmodel()->rowCount(), 3);
    platform::Cursor& gv = *fs->datasession()->cursor(u"GV");
    EXPECT_EQ(gv.recno(), g->gridmodel()->recnoAt(0));
    EXPECT_EQ(g->currentrow(), 0);
    EXPECT_EQ(cell(g, 0, 0), QStringLiteral("150,50"));
    EXPECT_EQ(cell(g, 0, 1), QStringLiteral("EUR"));
    EXPECT_EQ(cell(g, 1, 0), QStringLiteral("0,00"));
    EXPECT_EQ(cell(g, 1, 1), QStringLiteral("ZZZ"));
    ASSERT_TRUE(gv.goRecord(g->gridmodel()->recnoAt(1)));
    EXPECT_TRUE(gv.value(u"datum").date().isNull());
    EXPECT_FALSE(gv.value(u"ok").logical());
    ASSERT_TRUE(gv.goRecord(g->gridmodel()->recnoAt(0)));
    EXPECT_TRUE(gv.value(u"ok").logical());
    EXPECT_EQ(gv.value(u"datum").date(), QDate(2024, 3, 15));

    ASSERT_TRUE(g->setcurrentrow(2));
    const qint64 current = gv.recno();
    ASSERT_TRUE(g->writememodata(QString()));
    EXPECT_EQ(gv.recno(), current);
    EXPECT_EQ(fs->hdr().value(u"napomena").text(),
              QStringLiteral("      150,50 / EUR / 15.03.2024 / .t. / \r"
                             "       20,00 / USD / 01.01.2025 / .f. / \r"));

    // A text given is read instead of the memo.
    g->readmemodata(QStringLiteral("5/HRK/"));
    EXPECT_EQ(g->gridmodel()->rowCount(), 1);
    EXPECT_EQ(cell(g, 0, 1), QStringLiteral("HRK"));
}

TEST_F(MemoGridTest, CellsAreBoundBoxesAndRefuseTheDelimiter)
{
    seed({{QStringLiteral("A"), {}}});
    auto* fs = open();
    GoodsValueGrid* g = makeGrid(fs);
    fs->hdr().setValue(u"napomena", QStringLiteral("10,00/EUR/01.02.2024/.f./\r20,00/USD/01.02.2024/.t./\r"));
    g->readmemodata();
    platform::Cursor& gv = *fs->datasession()->cursor(u"GV");

    auto* box = qobject_cast<xtxtbase*>(g->opencell(1, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("cell"));
    EXPECT_EQ(box->controlsource, QStringLiteral("GV.valuta"));
    EXPECT_EQ(gv.recno(), g->gridmodel()->recnoAt(1));
    box->typetext(QStringLiteral("CHF"));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("GV"), QStringLiteral("NDATAMANMODE")).number(),
              platform::Decimal(1));

    // A value holding the delimiter or a line break cannot be kept: refused in the
    // cell, which puts back the value it was entered with.
    for (const QString& bad : {QStringLiteral("U/S"), QStringLiteral("A\rB")}) {
        sink.clear();
        box->typetext(bad);
        EXPECT_FALSE(g->closecell()) << bad.toStdString();
        ASSERT_EQ(g->activecell(), box);
        ASSERT_FALSE(sink.entries().isEmpty());
        EXPECT_EQ(sink.entries().last().text, MemoRows::refusal(Value(bad), QStringLiteral("/")));
        EXPECT_TRUE(sink.entries().last().text.contains(bad.contains(u'/') ? QStringLiteral("\"/\"")
                                                                           : QStringLiteral("prijelom")));
        EXPECT_EQ(gv.value(u"valuta").text().trimmed(), QStringLiteral("USD"));
        EXPECT_EQ(box->value().text().trimmed(), QStringLiteral("USD"));
        EXPECT_EQ(box->textcolor(), QColor(255, 0, 0));
    }
    box->typetext(QStringLiteral("GBP"));
    EXPECT_TRUE(g->closecell());
    flush();
    EXPECT_EQ(g->activecell(), nullptr);
    EXPECT_EQ(cell(g, 1, 1), QStringLiteral("GBP"));

    // A logical field's cell is a check box.
    EXPECT_NE(qobject_cast<xchkstd*>(g->opencell(0, 3)), nullptr);
    EXPECT_TRUE(g->closecell());

    g->leavegrid();
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("GV"), QStringLiteral("NDATAMANMODE")).number(),
              platform::Decimal(0));
    EXPECT_TRUE(fs->getdatasourceprop(QStringLiteral("GV"), QStringLiteral("LCANNAVIGATE")).logical());

    ASSERT_TRUE(g->writememodata(QString()));
    EXPECT_EQ(fs->hdr().value(u"napomena").text(),
              QStringLiteral("       10,00 / EUR / 01.02.2024 / .f. / \r       20,00 / GBP / 01.02.2024 / .t. / \r"));
}

} // namespace
