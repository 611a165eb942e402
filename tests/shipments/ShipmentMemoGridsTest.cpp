// The charge grid and the goods grid of a shipment form: their columns and cells,
// rows typed with real keys (type, Tab, Down adding a row), the memo bytes the
// save writes, the rows the row rules drop and the goods summary.

#include <algorithm>
#include "tests/shipments/ShipmentFormFixture.h"

#include "shipments/ChargeLineGrid.h"
#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsValueGrid.h"

#include "framework/binding/xchkstd.h"
#include "framework/binding/xtxtbase.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"

#include <QHeaderView>

using framework::xchkstd;
using framework::xtxtbase;
using platform::Decimal;
using platform::Value;
using shipments::ChargeLineGrid;
using shipments::GoodsValueGrid;

namespace shiptest {
namespace {

// Two charge lines as the memo stores them: fields padded and closed with a slash, the line closed
// with \r. There are ten fields but the grid shows five of them; the zero amounts and rates in the
// middle have no column and must still come back unchanged. The contract mark stands before the
// .t./.f. flag here, while the grid shows the flag first.
const QString Charges =
    QStringLiteral("6                                       /          100,00/            0,00/            0,00/  0,00/"
                   "          0,0000/          0,0000/#UVOZNIK#           /UGO-1               /.t./\r"
                   "13                                      /          -12,50/            0,00/            0,00/  0,00/"
                   "          0,0000/          0,0000/                    /                    /.f./\r");

// Puts both grids on one shipment form, so that a single saveform() writes both memos, and gives
// the tests the mouse and key steps of a clerk.
class ShipmentMemoGridsTest : public ShipmentFormTest {
protected:
    ShipmentMemoGridsTest()
    {
        charges = place(new ChargeLineGrid(form.get()));
        goods = place(new GoodsValueGrid(form.get()));
        charges->setMinimumHeight(150);
        goods->setMinimumHeight(150);
        charges->Init();
        goods->Init();
    }
    // The clerk clicks the cell.
    static void click(framework::xgrdstdmemo* g, int row, int col)
    {
        // visualRect() is in the coordinates of the viewport, so the click goes to the viewport
        // and not to the grid itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->gridmodel()->index(row, col)).center());
    }
    // Keys to whatever has the focus: the grid, or the cell it opened.
    static void keys(const QString& text)
    {
        // The focus is asked for again before each character: the first one may open a cell that
        // takes the focus, and the rest must go to that cell.
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    // The text the model gives for display, so amounts are compared as the clerk reads them,
    // "30,00", and without padding.
    static QString cell(framework::xgrdstdmemo* g, int row, int col)
    {
        return g->gridmodel()->data(g->gridmodel()->index(row, col)).toString().trimmed();
    }

    ChargeLineGrid* charges = nullptr;
    GoodsValueGrid* goods = nullptr;
};

} // namespace

TEST_F(ShipmentMemoGridsTest, ColumnsAndCells)
{
    // One expected column. The table is in screen order, which is also the order Tab follows in
    // the typing test.
    struct Col {
        const char* field;
        const char* header;
        // The least width; a wider header caption wins over it.
        int width;
        bool check;
        const char* status;
        const char* lookup;     // lookup_id, template, return field
        const char* tmpl;
        const char* retfld;
        // Stands for two properties of the cell, lMustBeInLookUp and lAutoComplete, which go
        // together in these columns.
        bool mustBeInLookup;
        // Compared for text cells only, as a check cell has no input mask.
        const char* mask;
    };
    const Col chargeCols[] = {
        {"sifra", "Šifra", 190, false, "Šifra stavka", "USLUGA_ID", "USLUGE", "sifra", true, ""},
        {"iznbp", "Iznos bez PDV-a", 80, false, "Iznos bez PDV-a", "", "", "", false, ""},
        {"tip_stranke", "Tip stranke", 100, false, "Tip stranke", "", "", "", false, ""},
        {"iznfix", "Fiksno", 40, true, "Fiksno", "", "", "", false, ""},
        {"ozn_ugo", "Ugovor", 150, false, "Oznaka ugovora", "IOZN_UGO", "SPEDUGOIZL", "ozn_ugo", true, ""},
    };
    const Col goodsCols[] = {
        {"fakvri", "Iznos", 122, false, "Iznos fakture", "", "", "", false, "999999999.99"},
        {"cid_val", "Val", 31, false, "Slovna šifra valute", "VALUTA", "CVALUTA", "tekst", true, "XXX"},
    };
    // Both memos get at least one row before they are read, because the check below opens the
    // cells of row 0.
    shipment().setValue(u"obracun", Charges);
    shipment().setValue(u"fakvripos", QStringLiteral("      100,00/EUR/\r"));
    show();
    charges->readmemodata();
    goods->readmemodata();
    EXPECT_TEXT(charges->cdatasource, QStringLiteral("pojpos_z.obracun"));
    EXPECT_TEXT(goods->cdatasource, QStringLiteral("pojpos_z.fakvripos"));
    EXPECT_TEXT(charges->recordsource, QStringLiteral("pojpos_obracun"));
    EXPECT_TEXT(goods->recordsource, QStringLiteral("pojpos_fakvripos"));
    EXPECT_EQ(form->aMemoGrids.size(), 2) << "both grids registered in the form";

    // Each column as wide as the table says, or its header where that is wider.
    const auto check = [&](framework::xgrdstdmemo* g, std::span<const Col> cols) {
        // The loop below indexes the grid's columns by the table, so the counts must agree first.
        // A fatal failure leaves this lambda only, and the other grid is still checked.
        ASSERT_EQ(g->columns().size(), int(cols.size()));
        // The grid is expected to be 14 wider than its columns together.
        int width = 14;
        for (const Col& c : cols)
            width += std::max(c.width, g->captionwidth(QString::fromUtf8(c.header)));
        EXPECT_EQ(g->width(), width);
        EXPECT_EQ(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(g->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        for (int i = 0; i < int(cols.size()); ++i) {
            const Col& c = cols[i];
            SCOPED_TRACE(c.field);
            // The source of a column is the grid's record source and the field, for example
            // pojpos_obracun.sifra.
            EXPECT_TEXT(g->column(i)->controlsource, g->recordsource + u'.' + QLatin1StringView(c.field));
            EXPECT_TEXT(g->gridmodel()->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(c.header));
            EXPECT_TEXT(g->column(i)->hdr()->objectName(), QStringLiteral("hdr"));
            EXPECT_EQ(g->columnWidth(i), std::max(c.width, g->captionwidth(QString::fromUtf8(c.header))));
            EXPECT_FALSE(g->column(i)->readonly);
            // The editing control is there only while its cell is open, so each one is opened,
            // looked at and closed again before the next column.
            QWidget* w = g->opencell(0, i);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), QStringLiteral("cell"));
            EXPECT_TEXT(w->statusTip(), QString::fromUtf8(c.status));
            auto* bound = dynamic_cast<framework::DataBoundControl*>(w);
            ASSERT_NE(bound, nullptr);
            EXPECT_TEXT(bound->lookup_id, QLatin1StringView(c.lookup));
            EXPECT_TEXT(bound->lookup_template, QLatin1StringView(c.tmpl));
            EXPECT_TEXT(bound->lookup_retfld, QLatin1StringView(c.retfld));
            EXPECT_EQ(bound->lMustBeInLookUp, c.mustBeInLookup);
            EXPECT_EQ(bound->lAutoComplete, c.mustBeInLookup);
            EXPECT_TRUE(bound->lCanBeEmpty);
            if (c.check) {
                ASSERT_NE(qobject_cast<xchkstd*>(w), nullptr);
                EXPECT_TRUE(static_cast<xchkstd*>(w)->text().isEmpty()) << "no caption";
            } else {
                auto* t = qobject_cast<xtxtbase*>(w);
                ASSERT_NE(t, nullptr);
                EXPECT_TEXT(t->inputmask, QLatin1StringView(c.mask));
                EXPECT_TRUE(t->selectonentry);
            }
            EXPECT_TRUE(g->closecell());
        }
    };
    check(charges, chargeCols);
    check(goods, goodsCols);
    // The table gives this column 80, so a greater width proves that the caption decided: max(80,
    // caption width).
    EXPECT_GT(charges->columnWidth(1), 80) << "\"Iznos bez PDV-a\" shown whole";
    EXPECT_TEXT(goods->column(1)->cellclass, QStringLiteral("xtxtbase"));
    auto* currency = qobject_cast<xtxtbase*>(goods->opencell(0, 1));
    ASSERT_NE(currency, nullptr);
    // The code behind the upper case: the next test types "eur" and finds "EUR".
    EXPECT_TEXT(currency->cConvertCodes, QStringLiteral("U"));
    EXPECT_TRUE(goods->closecell());
}

// Types rows as a clerk would and follows them into the stored fields. Three goods rows and two
// charge rows are typed; two goods rows and one charge row are kept.
TEST_F(ShipmentMemoGridsTest, RowsTypedWithKeysAreWrittenAsTheMemoHoldsThem)
{
    // Asks the save to write vrijednost and cid_val too; without it the save leaves both as they
    // are.
    goods->lgoodssummary = true;
    show();
    charges->readmemodata();
    goods->readmemodata();
    ASSERT_EQ(goods->gridmodel()->rowCount(), 1) << "an empty memo gives one row to type in";

    // goods: 100 EUR, Down, 50 USD, Down, 30 without a currency
    click(goods, 0, 0);
    keys(QStringLiteral("100"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("eur"));
    key(Qt::Key_Down);
    ASSERT_EQ(goods->gridmodel()->rowCount(), 2) << "Down past the last row adds one";
    // Down stays in the same column, here the currency, so the second row is typed from right to
    // left: the currency, Backtab, then the amount.
    keys(QStringLiteral("usd"));
    key(Qt::Key_Backtab);
    keys(QStringLiteral("50"));
    key(Qt::Key_Down);
    keys(QStringLiteral("30"));
    // The first Tab moves on to the currency and the second leaves it empty, which makes this a
    // row the save must drop.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_TEXT(cell(goods, 0, 1), QStringLiteral("EUR")) << "turned to upper case";
    EXPECT_TEXT(cell(goods, 2, 0), QStringLiteral("30,00"));

    // charges: a line typed in every column, and a second left without a code
    click(charges, 0, 0);
    // Follows the columns from left to right: code, amount, party type, fixed flag, contract.
    keys(QStringLiteral("6"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("150,5"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("#UVOZNIK#"));
    key(Qt::Key_Tab);
    key(Qt::Key_Space);   // Fiksno ticked
    key(Qt::Key_Tab);
    keys(QStringLiteral("UGO-7"));
    key(Qt::Key_Down);
    ASSERT_EQ(charges->gridmodel()->rowCount(), 2);
    // Down was pressed in the contract column, so "99" lands there and the code of the second line
    // stays empty. A line without a code is not written.
    keys(QStringLiteral("99"));
    key(Qt::Key_Tab);

    ASSERT_TRUE(form->saveform());
    // The typed 150,5 is filled up to 150,50, the ticked box becomes .t., and the fields without a
    // column are written as zeros.
    const QString chargeMemo =
        QStringLiteral("6                                       /          150,50/            0,00/            0,00/  0,00/"
                       "          0,0000/          0,0000/#UVOZNIK#           /UGO-7               /.t./\r");
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("obracun")), chargeMemo);
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("fakvripos")),
              QStringLiteral("      100,00/EUR/\r       50,00/USD/\r"));
    // the summary counts the kept rows in the first one's currency
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("vrijednost")).trimmed(), QStringLiteral("100,00"));
    // The 50 USD row is kept in the memo but not added: the first kept row is in EUR, so the
    // summary is 100,00 EUR.
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("cid_val")).trimmed(), QStringLiteral("EUR"));
    // Dropping the two incomplete rows is silent; the clerk gets no message for them.
    EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();

    // read again, the grids show the kept rows only
    charges->readmemodata();
    goods->readmemodata();
    // The incomplete rows were still in the grids after typing; reading the memos again leaves 1
    // of 2 charge lines and 2 of 3 goods rows.
    EXPECT_EQ(charges->gridmodel()->rowCount(), 1);
    EXPECT_EQ(goods->gridmodel()->rowCount(), 2);
    EXPECT_TEXT(cell(charges, 0, 1), QStringLiteral("150,50"));
}

TEST_F(ShipmentMemoGridsTest, MemosRoundTripAndTheSummaryOnlyWhereAsked)
{
    show();
    shipment().setValue(u"obracun", Charges);
    const QString goodsMemo = QStringLiteral("      100,00/EUR/\r       50,00/USD/\r");
    shipment().setValue(u"fakvripos", goodsMemo);
    // A marker value: a summary worked out from this memo would be 100,00, so 7,00 after the save
    // proves that the field was not touched.
    shipment().setValue(u"vrijednost", Value(7));
    charges->readmemodata();
    goods->readmemodata();
    EXPECT_EQ(charges->gridmodel()->rowCount(), 2);
    // A negative charge is a valid line and is kept, unlike a negative goods amount, which is
    // dropped further down.
    EXPECT_TEXT(cell(charges, 1, 1), QStringLiteral("-12,50"));
    // byte for byte back, and the consolidated forms leave the summary alone
    ASSERT_TRUE(form->saveform());
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("obracun")), Charges);
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("fakvripos")), goodsMemo);
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("vrijednost")).trimmed(), QStringLiteral("7,00"));

    // a memo of other currencies first: the summary is in the first kept row's currency
    goods->lgoodssummary = true;
    // Given a text, the grid takes its rows from it instead of the field. The 0,00 EUR row is
    // dropped, so USD becomes the first kept currency and the summary is 50 + 20 = 70,00; the 100
    // EUR stay out of it.
    goods->readmemodata(QStringLiteral("        0,00/EUR/\r       50,00/USD/\r      100,00/EUR/\r       20,00/USD/\r"));
    ASSERT_TRUE(form->saveform());
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("vrijednost")).trimmed(), QStringLiteral("70,00"));
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("cid_val")).trimmed(), QStringLiteral("USD"));
    // nothing kept: 0 and blank
    goods->readmemodata(QStringLiteral("      -10,00/EUR/\r"));
    // The only row has a negative amount and is dropped. The memo becomes empty, and the summary
    // must be reset, not left at the 70,00 USD of the save before.
    ASSERT_TRUE(form->saveform());
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("fakvripos")), QString());
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("vrijednost")).trimmed(), QStringLiteral("0,00"));
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("cid_val")).trimmed(), QString());
}

// The limit comes from the mask 999999999.99: nine whole digits and two decimals. The first amount
// fills it exactly, the second has one whole digit too many.
TEST_F(ShipmentMemoGridsTest, TheAmountCellTakesNineWholeDigits)
{
    show();
    goods->readmemodata();
    click(goods, 0, 0);
    keys(QStringLiteral("123456789,99"));
    key(Qt::Key_Tab);
    EXPECT_TEXT(cell(goods, 0, 0), QStringLiteral("123456789,99"));
    EXPECT_TRUE(sink.entries().isEmpty());

    // a tenth digit does not fit: refused and told, the amount keeps the nine
    click(goods, 0, 0);
    // The cell selects its content on entry, so the typing replaces the old amount. That is why
    // the decimals end as 00 and not as the former 99.
    keys(QStringLiteral("1234567890"));
    key(Qt::Key_Tab);
    ASSERT_EQ(sink.entries().size(), 1) << "the clerk is told: " << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(sink.entries()[0].type, framework::MessageSink::IconExclamation);
    EXPECT_TEXT(cell(goods, 0, 0), QStringLiteral("123456789,00"));
    // After the refusal Tab still moved on to the currency cell, so the code can be typed at once.
    // The row needs it, since a row without a currency would not be saved.
    keys(QStringLiteral("eur"));
    key(Qt::Key_Tab);
    ASSERT_TRUE(form->saveform());
    EXPECT_TEXT(stored(QStringLiteral("pojpos_z"), QStringLiteral("fakvripos")), QStringLiteral("123456789,00/EUR/\r"));
}

} // namespace shiptest
