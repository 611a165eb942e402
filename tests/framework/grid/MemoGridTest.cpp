// The memo grid: memo rows read into its cursor and written back through the
// grid with its row rule, cells that are bound boxes, the refusal of a value the
// delimited format cannot keep, leaving the grid, rows added with Down, and the
// grid without a memo that edits its table's own rows.

#include "tests/framework/FormSetFixture.h"

#include "framework/procs/MemoRows.h"
#include "framework/binding/xchkstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/binding/xtxtbase.h"

#include <QKeyEvent>
#include <functional>
#include <vector>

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
    // Down sent to the open cell, else to the grid, as the key would reach them.
    static void down(xgrdstdmemo* g)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(g->activecell() ? g->activecell() : static_cast<QWidget*>(g), &key);
    }
    // The memo as the database holds it, read by another session.
    QString storedMemo()
    {
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        platform::Cursor& c = *s.cursor(u"hdr");
        c.goTop();
        return c.value(u"napomena").text();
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
    // nor does a move to another row take it along
    for (int key : {Qt::Key_Up, Qt::Key_Tab}) {
        box->typetext(QStringLiteral("U/S"));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
        ASSERT_EQ(g->activecell(), box) << key;
        EXPECT_EQ(gv.value(u"valuta").text().trimmed(), QStringLiteral("USD")) << key;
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

TEST_F(MemoGridTest, DownOnTheLastRowAddsARowThatIsSaved)
{
    seed({{QStringLiteral("A"), {}}});
    auto* fs = open();
    GoodsValueGrid* g = makeGrid(fs);
    g->cflddelimiter = QStringLiteral("/");
    g->allowaddnew = true;
    g->readmemodata();
    ASSERT_EQ(g->gridmodel()->rowCount(), 1);
    platform::Cursor& gv = *fs->datasession()->cursor(u"GV");

    auto* first = qobject_cast<xtxtbase*>(g->opencell(0, 0));
    ASSERT_NE(first, nullptr);
    first->typetext(QStringLiteral("150,5"));
    down(g);   // the amount's cell is left and the new row's opened in the same column
    flush();
    ASSERT_EQ(g->gridmodel()->rowCount(), 2);
    EXPECT_EQ(g->currentrow(), 1);
    EXPECT_EQ(gv.recno(), g->gridmodel()->recnoAt(1));
    EXPECT_EQ(cell(g, 0, 0), QStringLiteral("150,50"));
    auto* second = qobject_cast<xtxtbase*>(g->activecell());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->controlsource, QStringLiteral("GV.iznos"));
    EXPECT_TRUE(second->value().number() == platform::Decimal(0));
    second->typetext(QStringLiteral("20"));
    ASSERT_TRUE(g->closecell());

    // A cell value the memo cannot keep stops the row from being added.
    auto* currency = qobject_cast<xtxtbase*>(g->opencell(1, 1));
    ASSERT_NE(currency, nullptr);
    currency->typetext(QStringLiteral("U/S"));
    down(g);
    EXPECT_EQ(g->gridmodel()->rowCount(), 2);
    EXPECT_EQ(g->activecell(), currency);
    currency->typetext(QStringLiteral("USD"));
    ASSERT_TRUE(g->closecell());
    ASSERT_TRUE(g->opencell(0, 1));
    qobject_cast<xtxtbase*>(g->activecell())->typetext(QStringLiteral("EUR"));
    ASSERT_TRUE(g->closecell());
    flush();

    // Down on the last row with no cell open adds a row too; left blank, the rule
    // keeps it out of the memo.
    ASSERT_TRUE(g->setcurrentrow(1, 1));
    down(g);
    flush();
    ASSERT_EQ(g->gridmodel()->rowCount(), 3);
    ASSERT_NE(g->activecell(), nullptr);
    EXPECT_EQ(qobject_cast<xtxtbase*>(g->activecell())->controlsource, QStringLiteral("GV.valuta"));
    ASSERT_TRUE(g->closecell());
    g->leavegrid();

    ASSERT_TRUE(fs->frmBrowse()->saveform());
    const QString memo = QStringLiteral("      150,50/EUR/  .  .    /.f./\r"
                                        "       20,00/USD/  .  .    /.f./\r");
    EXPECT_EQ(fs->hdr().value(u"napomena").text(), memo);
    EXPECT_EQ(storedMemo(), memo);
}

// Down on the last row adds nothing while adding is off, the grid cannot be edited or
// there is no document row to keep the memo in.
TEST_F(MemoGridTest, DownOnTheLastRowAddsNothingWhenTheGridMayNotAdd)
{
    struct Case {
        const char* what;
        std::function<void(formsettest::TestFormSet*, GoodsValueGrid*)> set;
    };
    const std::vector<Case> cases{
        {"adding off", [](auto*, GoodsValueGrid* g) { g->allowaddnew = false; }},
        {"form disabled", [](formsettest::TestFormSet* fs, auto*) { fs->frmBrowse()->setEnabled(false); }},
        {"grid disabled", [](auto*, GoodsValueGrid* g) { g->setEnabled(false); }},
        {"columns read-only",
         [](auto*, GoodsValueGrid* g) {
             for (xclmnstd* c : g->columns())
                 c->readonly = true;
         }},
        {"no document row", [](formsettest::TestFormSet* fs, auto*) { fs->hdr().goBottom(), fs->hdr().skip(); }},
    };
    seed({{QStringLiteral("A"), {}}});
    auto* fs = open();
    GoodsValueGrid* g = makeGrid(fs);
    fs->hdr().setValue(u"napomena", QStringLiteral("10,00/EUR/01.02.2024/.f./\r20,00/USD/01.02.2024/.t./\r"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->allowaddnew = true;
        g->readmemodata();
        ASSERT_EQ(g->gridmodel()->rowCount(), 2);
        ASSERT_TRUE(g->canaddrow());
        ASSERT_TRUE(g->setcurrentrow(1, 1));
        c.set(fs, g);
        EXPECT_FALSE(g->canaddrow());
        down(g);
        EXPECT_FALSE(g->addrow());
        EXPECT_EQ(g->gridmodel()->rowCount(), 2);
        EXPECT_EQ(fs->datasession()->cursor(u"GV")->count(), 2);

        fs->frmBrowse()->setEnabled(true);
        g->setEnabled(true);
        for (xclmnstd* col : g->columns())
            col->readonly = false;
        fs->hdr().goTop();
    }

    // Down on a row above the last one only moves.
    g->readmemodata();
    ASSERT_TRUE(g->setcurrentrow(0, 1));
    down(g);
    EXPECT_EQ(g->gridmodel()->rowCount(), 2);
    EXPECT_EQ(g->currentrow(), 1);
}

// Without a memo the cells edit the table's rows in its buffer: a refresh reads them
// again (nothing is emptied), a "/" is a value like any other, leaving the grid keeps
// the table's mode, Down on the last row adds nothing, and the form's save writes the
// edits with the header.
TEST_F(MemoGridTest, AGridWithoutAMemoEditsItsTablesRows)
{
    seed({{QStringLiteral("A"), {"a1", "a2"}}});
    auto* fs = open();
    auto* g = new GoodsValueGrid(fs->frmBrowse());
    g->recordsource = QStringLiteral("STAVKA");
    g->omittedfields = {QStringLiteral("uq_id"), QStringLiteral("id_parent"), QStringLiteral("rbr")};
    g->allowaddnew = true;
    g->Init();
    g->readmemodata();
    ASSERT_EQ(g->gridmodel()->rowCount(), 2);
    EXPECT_EQ(cell(g, 1, 0), QStringLiteral("a2"));

    auto* box = qobject_cast<xtxtbase*>(g->opencell(1, 0));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->controlsource, QStringLiteral("STAVKA.opis"));
    box->typetext(QStringLiteral("a2/b"));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("NDATAMANMODE")).number(),
              platform::Decimal(1));
    EXPECT_TRUE(g->closecell());
    down(g);
    EXPECT_EQ(g->gridmodel()->rowCount(), 2) << "no row is added";
    fs->frmBrowse()->refreshform();
    ASSERT_EQ(g->gridmodel()->rowCount(), 2) << "the rows are read again, not emptied";
    EXPECT_EQ(cell(g, 1, 0), QStringLiteral("a2/b"));
    EXPECT_EQ(fs->stavka().pendingCount(), 1);

    g->setFocus();
    fs->frmBrowse()->setFocus();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(g, &out);
    EXPECT_FALSE(fs->getdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("LCANNAVIGATE")).logical())
        << "the edits are pending: the items may not move";

    ASSERT_TRUE(fs->frmBrowse()->saveform());
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("opis"), QStringLiteral("parent")),
              (QStringList{"a1", "a2/b"}));
}

} // namespace

// A row the delimited format cannot keep, set by code where no cell checked it: the
// save fails with nothing written, the rows stay in the grid and the form stays edited.
TEST_F(MemoGridTest, ARowTheMemoCannotKeepFailsTheSave)
{
    seed({{QStringLiteral("A"), {}}});
    auto* fs = open();
    GoodsValueGrid* g = makeGrid(fs);
    g->cflddelimiter = QStringLiteral("/");
    fs->hdr().setValue(u"napomena", QStringLiteral("10,00/EUR/  .  .    /.f./\r"));
    ASSERT_TRUE(fs->hdr().commit());
    g->readmemodata();
    platform::Cursor& gv = *fs->datasession()->cursor(u"GV");
    ASSERT_TRUE(gv.append());
    gv.setValue(u"iznos", Value(5));
    gv.setValue(u"valuta", QStringLiteral("U/S"));
    g->refreshgrid();
    ASSERT_EQ(g->gridmodel()->rowCount(), 2);
    fs->hdr().setValue(u"naziv", QStringLiteral("promijenjen"));
    fs->frmBrowse()->setlupdated(true);
    sink.clear();

    EXPECT_FALSE(fs->frmBrowse()->saveform());
    EXPECT_FALSE(sink.entries().isEmpty()) << "the refusal is told";
    EXPECT_TRUE(fs->frmBrowse()->lupdated());
    EXPECT_TRUE(fs->frmBrowse()->caption().startsWith(u"* "));
    EXPECT_EQ(storedMemo(), QStringLiteral("10,00/EUR/  .  .    /.f./\r"));
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{QStringLiteral("Naziv A")});
    EXPECT_EQ(g->gridmodel()->rowCount(), 2);
    EXPECT_EQ(cell(g, 1, 1), QStringLiteral("U/S"));
    EXPECT_TRUE(fs->hdr().hasPendingChanges()) << "the edits stay for the clerk";
}
