// The contracts form set through the framework's calls: a contract saved before its
// items, an item's matrix made, reverted, named and saved in order, a tariff row
// changed by another workstation, deletes that take every row below, contract
// numbers refused, the header's stamp and script, the print of a contract, the
// contract lookup, and the calculator over what the form saved.

#include "framework/binding/xtxtbase.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xclmnstd.h"
#include "masterdata/ContractMatrixGrid.h"
#include "masterdata/SpedugoizlFormSet.h"
#include "masterdata/spedugocalc.h"
#include "tests/masterdata/ContractsFixture.h"
#include "tests/masterdata/ItemsFormSetFixture.h"

#include <QCoreApplication>
#include <QHeaderView>

using namespace mdtest;
using framework::xfrmstd;
using framework::xtxtbase;
using masterdata::ContractMatrixGrid;
using masterdata::SpedugoizlFormSet;
using platform::Value;

namespace {

// The initializer runs with the other statics, so the worker is registered under its name without
// a call in any test.
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("change-field"), changeField);
    return true;
}();

// counts() reports in this order: contracts, items, tariff rows, rule rows, zone columns. One
// contract with one item reads {1, 1, 60, 60, 10}.
const char* const Tables[] = {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"};

// The tests give the forms their tasks by name and then compare three views: what the boxes show,
// what the cursors hold in their buffers and what the tables store. The helpers here add the
// matrix to the base fixture, with rows counted from 0 and zones from 1.
class SpedugoizlTest : public ItemsFormSetTest<SpedugoizlFormSet> {
protected:
    // Only the database is prepared here. The form set is not opened, so that a test can first
    // store the contracts it wants to find.
    SpedugoizlTest() : ItemsFormSetTest("spedugoizl") { prepareContracts(tdb.db()); }

    // The form set opened again, as a clerk opens it anew.
    void reopen()
    {
        fs->release();
        // Qt carries out deferred deletes from the event loop, which a test does not run; sending
        // them here makes the old form set go before a new one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open();
    }
    xfrmstd* items() const { return fs->itembrowse(); }
    xfrmstd* item() const { return fs->itemdata(); }
    ContractMatrixGrid* grid() const { return fs->matrixgrid(); }
    // A box of the header, the item, its zone column ("UGO_COL") or rule row ("UGO_ROW").
    xtxtbase* box(const char* alias, const char* field) const
    {
        const QString a = QString::fromLatin1(alias);
        // Header boxes come from the form set's control(), the boxes of the other aliases from
        // itembox(). The comparison is exact, so the alias has to be given in upper case. A
        // control that is no text box comes back as null, which type() reports.
        QWidget* w = a == u"UGO_ZAGL" ? fs->control(a, QString::fromLatin1(field)) : fs->itembox(a, QString::fromLatin1(field));
        return qobject_cast<xtxtbase*>(w);
    }
    void type(const char* alias, const char* field, const QString& text) const
    {
        xtxtbase* b = box(alias, field);
        ASSERT_NE(b, nullptr) << alias << "." << field;
        b->typetext(text);
        // typetext() only enters the text; valid() does what leaving the box would do, such as the
        // lookup that turns "eur" into the currency's code.
        b->valid();
    }
    // Counts what is stored in the table. Rows still waiting in a form's buffers are not included;
    // those are read with pendingCount().
    int count(const char* table) const { return int(stored(table, "uq_id").size()); }
    QList<int> counts() const
    {
        QList<int> out;
        for (const char* t : Tables)
            out << count(t);
        return out;
    }
    // The amount headings of the matrix grid, zone 01 to 10.
    QStringList headings() const
    {
        QStringList out;
        for (int zone = 1; zone <= 10; ++zone)
            out << grid()->heading(zone);
        return out;
    }
    QString cellText(int row, int zone) const
    {
        const QAbstractItemModel* m = grid()->model();
        return m->index(row, grid()->sectionof(zone)).data().toString().trimmed();
    }
    // The tariff rows of the grid, every page read.
    int matrixRows() const
    {
        QAbstractItemModel* m = grid()->model();
        // The model reads its rows in pages and rowCount() knows only those already read, so every
        // page is fetched before counting.
        while (m->canFetchMore({}))
            m->fetchMore({});
        return m->rowCount();
    }
    // The matrix cursor on a row and zone, as a click would put it.
    void moveTo(int row, int zone) const
    {
        // Called for its effect: a row on a page not yet read, such as the 60th, could not be made
        // current.
        matrixRows();
        ASSERT_TRUE(grid()->setcurrentrow(row, grid()->sectionof(zone)));
    }
    // Typed into the amount cell of a row and zone, which is then left.
    void typeCell(int row, int zone, const char* text) const
    {
        auto* cell = qobject_cast<xtxtbase*>(grid()->opencell(row, grid()->sectionof(zone)));
        ASSERT_NE(cell, nullptr);
        // Ties the zone to its field before anything is typed: zone 3 has to edit iznos03. A shift
        // between columns and zones would otherwise put the amount into the wrong field unnoticed.
        EXPECT_EQ(cell->controlsource, QStringLiteral("UGO_VAL.iznos%1").arg(zone, 2, 10, QChar(u'0')));
        cell->typetext(QString::fromLatin1(text));
        EXPECT_TRUE(grid()->closecell());
    }
    // A new contract entered and saved by "Stavke": the items' list is shown.
    void newContract(const char* number, const char* customer = "SAVA-UVOZ")
    {
        browse()->exectask(QStringLiteral("NEW"));
        type("UGO_ZAGL", "ozn_ugo", QString::fromLatin1(number));
        type("UGO_ZAGL", "id_kupca", QString::fromLatin1(customer));
        type("UGO_ZAGL", "cid_val", QStringLiteral("eur"));
        data()->exectask(QStringLiteral("STAVKE"));
        ASSERT_EQ(shown(), QStringList({"frmBrowse1"}));
    }
    // The contract of that number current, its items shown.
    void itemsOf(const char* number)
    {
        fs->movefirst();
        platform::Cursor& h = cursor("UGO_ZAGL");
        // Walks with the form set's own movenext(), so the forms follow the header, and stops at
        // the end when the number is missing; the ASSERT below then reports it.
        while (!h.eof() && current("UGO_ZAGL", "ozn_ugo") != QLatin1String(number))
            fs->movenext();
        ASSERT_EQ(current("UGO_ZAGL", "ozn_ugo"), QLatin1String(number));
        // "STAVKE" is a task of the contract form, so the contract is opened for editing first.
        browse()->exectask(QStringLiteral("EDIT"));
        data()->exectask(QStringLiteral("STAVKE"));
        ASSERT_EQ(shown(), QStringList({"frmBrowse1"}));
    }

};

} // namespace

// The item is made twice: once to be reverted, which must leave only the saved contract, and once
// to be saved. The form set is then opened anew, so that the last checks read the tables and not
// what the first form set still held.
TEST_F(SpedugoizlTest, AContractIsSavedBeforeItsItemsAndANewItemGetsItsMatrix)
{
    open();
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    EXPECT_EQ(browse()->cobrasci, "SPEDUGOIZL");
    EXPECT_EQ(browse()->caption(), "Izlazni ugovori - pregled");
    EXPECT_EQ(items()->caption(), "Pregled stavki ugovora");
    EXPECT_EQ(item()->caption(), "Unos / Ispravak  stavke ugovora");
    EXPECT_EQ(fs->labels(QStringLiteral("UGO_ZAGL")),
              QStringList({"Broj ugovora:", "Kupac:", "Valuta:", "Datum :", "Vrijedi od:", "1 m3=", "1 Lm=",
                           "Vrijedi za države:", "Napomena:"}));

    browse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmData"}));
    type("UGO_ZAGL", "ozn_ugo", QStringLiteral("U-2023-1"));
    type("UGO_ZAGL", "id_kupca", QStringLiteral("SAVA-UVOZ"));
    type("UGO_ZAGL", "cid_val", QStringLiteral("eur"));
    EXPECT_EQ(current("UGO_ZAGL", "nid_val"), "978") << "the picked currency's SIFRA";
    EXPECT_TRUE(current("UGO_ZAGL", "tx_kupca").contains(u"NAZIV=Sava uvoz d.o.o.")) << "the customer's NAD text";
    EXPECT_TRUE(stored("ugo_zagl", "ozn_ugo").isEmpty()) << "in the buffers until saved";

    // "Stavke" saves the contract, which has no items yet
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    // The mode is 0 when nothing is being edited, 2 in a new row and 1 in an existing row opened
    // for editing.
    EXPECT_EQ(mode("UGO_ZAGL"), 0);
    EXPECT_TRUE(navigates("UGO_ZAGL"));
    EXPECT_EQ(stored("ugo_zagl", "ozn_ugo"), QStringList({"U-2023-1"}));
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 0);

    // a new item: 60 tariff rows, each with its rule row, and 10 zone columns, in the buffers
    items()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmdata1"}));
    EXPECT_EQ(mode("UGO_STA"), 2);
    // While an item is open the header may not move, or the matrix being edited would end up under
    // another contract.
    EXPECT_FALSE(navigates("UGO_ZAGL"));
    EXPECT_EQ(cursor("UGO_VAL").pendingCount(), 60);
    EXPECT_EQ(cursor("UGO_ROW").pendingCount(), 60);
    EXPECT_EQ(cursor("UGO_COL").pendingCount(), 10);
    EXPECT_EQ(matrixRows(), 60);
    EXPECT_EQ(headings(), QStringList({"ZONA01", "ZONA02", "ZONA03", "ZONA04", "ZONA05", "ZONA06", "ZONA07",
                                       "ZONA08", "ZONA09", "ZONA10"}));
    int amounts = 0;
    // The model has more columns than the ten amounts; only the ones not hidden are counted.
    for (int s = 0; s < grid()->model()->columnCount(); ++s)
        amounts += grid()->isColumnHidden(s) ? 0 : 1;
    EXPECT_EQ(amounts, 10) << "the row names stand in the row header";
    EXPECT_EQ(grid()->currentrow(), 0);
    EXPECT_EQ(grid()->currentzone(), 1) << "row 1, zone 01";
    EXPECT_EQ(box("UGO_COL", "col_name")->text().trimmed(), "ZONA01");
    // A rule row hangs on its tariff row and not on the item, so the two must stay in step
    // whenever the matrix cursor moves.
    EXPECT_EQ(current("UGO_ROW", "id_parent"), current("UGO_VAL", "uq_id"));

    // reverted, it leaves nothing behind
    item()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(mode("UGO_STA"), 0);
    EXPECT_TRUE(navigates("UGO_ZAGL"));
    for (const char* a : {"UGO_STA", "UGO_VAL", "UGO_ROW", "UGO_COL"})
        EXPECT_EQ(cursor(a).pendingCount(), 0) << a;
    // The 1 is the contract that "STAVKE" saved; reverting the item does not take it back.
    EXPECT_EQ(counts(), QList<int>({1, 0, 0, 0, 0}));

    // again: a zone renamed heads its column, row names go into their tariff rows
    items()->exectask(QStringLiteral("NEW"));
    type("UGO_STA", "tekst", QStringLiteral("Prijevoz iz Austrije"));
    // The zone boxes belong to the column under the cursor, so the move has to come before the
    // typing.
    moveTo(0, 3);
    EXPECT_EQ(box("UGO_COL", "col_name")->text().trimmed(), "ZONA03");
    type("UGO_COL", "col_name", QStringLiteral("Zagreb"));
    EXPECT_EQ(grid()->heading(3), "Zagreb");
    type("UGO_COL", "sifra", QStringLiteral("PRIJEVOZ"));
    // Leaving the zone and coming back shows that the code was kept with the third column and is
    // not just text left standing in the box.
    moveTo(0, 1);
    EXPECT_EQ(box("UGO_COL", "col_name")->text().trimmed(), "ZONA01");
    moveTo(0, 3);
    EXPECT_EQ(box("UGO_COL", "sifra")->text().trimmed(), "PRIJEVOZ");
    // Each box is checked to be empty before it is filled, which would catch a name carried over
    // from the row before. The names are R01 to R60, numbered from 1 while the grid counts from 0.
    for (int r = 0; r < 60; ++r) {
        moveTo(r, 3);
        EXPECT_TRUE(box("UGO_ROW", "row_name")->text().trimmed().isEmpty()) << r;
        type("UGO_ROW", "row_name", QStringLiteral("R%1").arg(r + 1, 2, 10, QChar(u'0')));
    }
    EXPECT_EQ(grid()->rowname(0), "R01") << "a row's name shows beside it";
    EXPECT_EQ(grid()->rowname(59), "R60");
    moveTo(4, 3);
    EXPECT_EQ(box("UGO_ROW", "row_name")->text().trimmed(), "R05");
    type("UGO_ROW", "sel_rules", QStringLiteral("#KG# <= 100"));
    type("UGO_ROW", "calc_formula", QStringLiteral("#IZNOS#"));
    typeCell(4, 3, "55");
    EXPECT_EQ(cellText(4, 3), "55,0000");

    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(mode("UGO_STA"), 0);
    for (const char* a : {"UGO_ZAGL", "UGO_STA", "UGO_VAL", "UGO_ROW", "UGO_COL"})
        EXPECT_TRUE(navigates(a)) << a;
    EXPECT_EQ(counts(), QList<int>({1, 1, 60, 60, 10}));
    const QString itemId = stored("ugo_sta", "uq_id").value(0);
    EXPECT_EQ(stored("ugo_sta", "id_parent"), stored("ugo_zagl", "uq_id"));
    // The columns come back in zone order, so index 2 is the third zone, the one renamed above.
    EXPECT_EQ(stored("ugo_col", "col_name", "id_parent", itemId).value(2), "Zagreb");
    QStringList names;
    for (int r = 1; r <= 60; ++r)
        names << QStringLiteral("R%1").arg(r, 2, 10, QChar(u'0'));
    EXPECT_EQ(stored("ugo_val", "row_name"), names) << "stored in the order made";
    // The id of the fifth tariff row leads to its rule row, which shows that the link made in the
    // buffers survived the save.
    const QString fifth = stored("ugo_val", "uq_id", "row_name", QStringLiteral("R05")).value(0);
    EXPECT_EQ(stored("ugo_row", "row_name", "id_parent", fifth), QStringList({"R05"}));
    EXPECT_EQ(stored("ugo_row", "sel_rules", "id_parent", fifth), QStringList({"#KG# <= 100"}));
    EXPECT_EQ(stored("ugo_val", "iznos03", "uq_id", fifth), QStringList({"55,0000"}));

    // opened anew, the 60 rows come back in order with their headings
    reopen();
    itemsOf("U-2023-1");
    items()->exectask(QStringLiteral("EDIT"));
    ASSERT_EQ(matrixRows(), 60);
    for (int r = 0; r < 60; ++r)
        EXPECT_EQ(grid()->rowname(r), names[r]);
    EXPECT_EQ(grid()->heading(3), "Zagreb");
    EXPECT_EQ(grid()->heading(4), "ZONA04");
    EXPECT_EQ(cellText(4, 3), "55,0000");
    EXPECT_EQ(box("UGO_STA", "tekst")->text().trimmed(), "Prijevoz iz Austrije");
    moveTo(4, 3);
    EXPECT_EQ(box("UGO_ROW", "calc_formula")->text().trimmed(), "#IZNOS#");
}

// Two editors hold the same tariff row and the other one saves first. The item save must then fail
// as a whole: stored rows unchanged, edits and locks kept in the form, the header's own edits
// untouched, until the clerk reverts.
TEST_F(SpedugoizlTest, ATariffRowChangedByAnotherWorkstationFailsTheItemSaveWithNothingWritten)
{
    saveContract(tdb.db(), "U-1", "SAVA-UVOZ", "040", "PRIJEVOZ", "#DRZ# = '040'", {{"#KG# <= 100", "#IZNOS#", "55"}});
    open();
    itemsOf("U-1");
    items()->exectask(QStringLiteral("EDIT"));
    type("UGO_STA", "tekst", QStringLiteral("promijenjena"));
    // The edits to this row and zone clash with nobody. They are made so that the failed save can
    // be seen to withhold them too.
    moveTo(0, 1);
    type("UGO_ROW", "sel_rules", QStringLiteral("#KG# <= 200"));
    type("UGO_COL", "col_name", QStringLiteral("Austrija"));
    // the second tariff row, which the other workstation changes too
    moveTo(1, 2);
    // Read right after the move, while the tariff cursor stands on the row that the other process
    // is to change.
    const QString second = current("UGO_VAL", "uq_id");
    typeCell(1, 2, "7");
    // the header has edits of its own pending
    cursor("UGO_ZAGL").setValue(u"napomena", QStringLiteral("nespremljeno"));
    data()->setlupdated(true);
    const QString headerCaption = data()->caption();

    // The other process writes iznos01 while this form has changed iznos02. The clash is over the
    // row, so edits to different fields of it conflict as well. The 0 is the process's success
    // code.
    ASSERT_EQ(changeInAnotherProcess(tdb, "ugo_val", second, "iznos01", "60"), 0);

    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmdata1"}));
    EXPECT_TRUE(item()->lupdated());
    EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told why";
    EXPECT_EQ(mode("UGO_STA"), 1);
    EXPECT_FALSE(navigates("UGO_ZAGL"));
    // nothing written, not even the rows that nobody else touched
    EXPECT_EQ(stored("ugo_sta", "tekst"), QStringList({""}));
    EXPECT_EQ(stored("ugo_row", "sel_rules").value(0), "#KG# <= 100");
    EXPECT_EQ(stored("ugo_col", "col_name").value(0), "ZONA01");
    // Index 1 is the second row: 60 from the other process and, in iznos02, still 0 instead of the
    // 7 typed here.
    EXPECT_EQ(stored("ugo_val", "iznos01").value(1), "60,0000") << "the other workstation's change stays";
    EXPECT_EQ(stored("ugo_val", "iznos02").value(1), "0,0000");
    // the edits stay in the form
    EXPECT_EQ(box("UGO_STA", "tekst")->text().trimmed(), "promijenjena");
    EXPECT_EQ(cellText(1, 2), "7,0000");
    moveTo(0, 1);
    EXPECT_EQ(box("UGO_ROW", "sel_rules")->text().trimmed(), "#KG# <= 200");
    EXPECT_EQ(box("UGO_COL", "col_name")->text().trimmed(), "Austrija");
    // and the header form is left alone
    EXPECT_TRUE(data()->lupdated());
    EXPECT_EQ(data()->caption(), headerCaption);
    EXPECT_EQ(current("UGO_ZAGL", "napomena"), "nespremljeno");

    // the clerk gives way: the stored matrix comes back
    item()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    for (const char* a : {"UGO_STA", "UGO_VAL", "UGO_ROW", "UGO_COL"}) {
        EXPECT_EQ(cursor(a).pendingCount(), 0) << a;
        EXPECT_TRUE(navigates(a)) << a;
    }
    items()->exectask(QStringLiteral("EDIT"));
    EXPECT_EQ(cellText(1, 1), "60,0000");
    EXPECT_EQ(cellText(1, 2), "0,0000");
}

TEST_F(SpedugoizlTest, DeletesAskAndTakeEveryRowBelowWhateverTheFiltersShow)
{
    const QString a = saveContract(tdb.db(), "A", "SAVA-UVOZ", "", "PRIJEVOZ", ".T.", {{".T.", "#IZNOS#", "1"}});
    const QString b = saveContract(tdb.db(), "B", "", "", "PRIJEVOZ", ".T.", {{".T.", "#IZNOS#", "2"}});
    addContractItem(tdb.db(), a.trimmed(), "druga");
    addContractItem(tdb.db(), b.trimmed(), "druga B");
    // Each contract has its first item and one added, four in all; with 60 tariff rows, 60 rule
    // rows and 10 columns apiece that makes 240, 240 and 40.
    ASSERT_EQ(counts(), QList<int>({2, 4, 240, 240, 40}));
    open();

    // an item asks, then goes with its matrix
    itemsOf("A");
    ASSERT_EQ(fs->itemgrid()->model()->rowCount(), 2);
    fs->movelast(QStringLiteral("UGO_STA"));
    ASSERT_EQ(current("UGO_STA", "tekst"), "druga");
    // The answers are message box codes: 7 is No and must leave every count as it was, 6 is Yes.
    sink.answer = 7;
    items()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(counts(), QList<int>({2, 4, 240, 240, 40}));
    sink.answer = 6;
    items()->exectask(QStringLiteral("DELETE"));
    // One item less takes 60 tariff rows, 60 rule rows and 10 columns with it: 240 becomes 180 and
    // 40 becomes 30.
    EXPECT_EQ(counts(), QList<int>({2, 3, 180, 180, 30}));
    EXPECT_EQ(stored("ugo_sta", "tekst", "id_parent", a.trimmed()), QStringList({""}));
    EXPECT_EQ(fs->itemgrid()->model()->rowCount(), 1);
    // The items' list is left first and then the contract form that was opened to reach it, so
    // that no edit is pending when the form set is released.
    items()->exectask(QStringLiteral("EXIT"));
    data()->exectask(QStringLiteral("REVERT"));

    // a contract goes with its two items and their matrices; the other keeps its own
    reopen();
    fs->movelast();
    ASSERT_EQ(current("UGO_ZAGL", "ozn_ugo"), "B");
    sink.clear();
    // Given from the contract list, without B's items ever being opened in this form set. The Yes
    // set above still answers the question. Three items less B's two leave one, with its 60, 60
    // and 10 rows.
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(counts(), QList<int>({1, 1, 60, 60, 10}));
    EXPECT_EQ(stored("ugo_sta", "id_parent"), QStringList({a.trimmed()}));

    // a contract that another workstation changed meanwhile stays with everything below it
    ASSERT_EQ(current("UGO_ZAGL", "ozn_ugo"), "A");
    {
        // A second connection commits a change after this form set has read the contract, so the
        // delete starts from an outdated row. The block closes that connection before the delete
        // is tried.
        const auto other = tdb.openAnother();
        platform::DataSession s(*other);
        s.use(QStringLiteral("ugo_zagl"), QStringLiteral("ugo_zagl"));
        platform::Cursor& c = *s.cursor(u"ugo_zagl");
        c.setBufferMode(5);
        c.goTop();
        c.setValue(u"napomena", QStringLiteral("tuđa"));
        ASSERT_TRUE(c.commit());
    }
    sink.clear();
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts().size(), 2) << "the question and why the delete failed";
    EXPECT_EQ(counts(), QList<int>({1, 1, 60, 60, 10}));
}

TEST_F(SpedugoizlTest, ABlankOrRepeatedNumberIsRefusedAndTheHeaderSaveStampsTheContract)
{
    saveContract(tdb.db(), "U-1", "", "", "PRIJEVOZ", ".T.", {});
    // the script of the header save runs; its answer does not stop the save
    addRow(tdb.db(), "scripts",
           {{"script_id", "SPEDUGOIZL;;BEFORESAVE_Z"},
            {"scr_code", "local f = ... ; f:setfield('UGO_ZAGL', 'napomena', 'iz skripte') ; return false"}});
    open();
    browse()->exectask(QStringLiteral("NEW"));
    struct Case {
        const char* number;
        const char* message;   // "" saved
    };
    // The order matters: the refused numbers are all typed into the same new contract, which stays
    // open after each refusal. The accepted number has to come last, because its save closes the
    // form.
    const Case cases[] = {
        {"", "Upišite broj ugovora."},
        {"   ", "Upišite broj ugovora."},
        {"U-1", "Ugovor broj \"U-1\" već postoji; upišite drugi broj."},
        {"U-2", ""},
    };
    type("UGO_ZAGL", "cdrzlist", QStringLiteral("040, 191"));
    // "Stavke" without a number: the contract form stays, locked, with its edits
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(sink.texts(), QStringList({"Upišite broj ugovora."}));
    EXPECT_EQ(shown(), QStringList({"frmData"}));
    EXPECT_EQ(mode("UGO_ZAGL"), 2);
    EXPECT_FALSE(navigates("UGO_ZAGL"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        sink.clear();
        type("UGO_ZAGL", "ozn_ugo", QString::fromLatin1(c.number));
        // Values the save has to replace. An empty oper_id and an oper_sign of 1 in the stored row
        // then show that the save set them itself.
        cursor("UGO_ZAGL").setValue(u"oper_id", QStringLiteral("X"));
        cursor("UGO_ZAGL").setValue(u"oper_sign", Value(-1));
        data()->exectask(QStringLiteral("SAVE"));
        // An empty message stands for a number that is accepted.
        if (*c.message) {
            EXPECT_EQ(sink.texts(), QStringList({QString::fromUtf8(c.message)}));
            EXPECT_EQ(shown(), QStringList({"frmData"}));
            EXPECT_TRUE(data()->lupdated());
            EXPECT_EQ(mode("UGO_ZAGL"), 2);
            EXPECT_EQ(box("UGO_ZAGL", "cdrzlist")->text().trimmed(), "040, 191") << "the edits stay";
            EXPECT_EQ(stored("ugo_zagl", "ozn_ugo"), QStringList({"U-1"}));
        } else {
            EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
            EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
        }
    }
    const QString saved = stored("ugo_zagl", "uq_id", "ozn_ugo", QStringLiteral("U-2")).value(0);
    EXPECT_EQ(stored("ugo_zagl", "item_id", "uq_id", saved), QStringList({"SPEDUGOIZL"}));
    EXPECT_EQ(stored("ugo_zagl", "oper_id", "uq_id", saved), QStringList({""}));
    EXPECT_EQ(stored("ugo_zagl", "oper_sign", "uq_id", saved), QStringList({"1"}));
    EXPECT_EQ(stored("ugo_zagl", "napomena", "uq_id", saved), QStringList({"iz skripte"}));

    // a contract keeps its own number when saved again
    ASSERT_EQ(current("UGO_ZAGL", "ozn_ugo"), "U-2");
    // The contract being edited is itself stored under U-2, so the check for repeated numbers must
    // not count the row against itself.
    browse()->exectask(QStringLiteral("EDIT"));
    type("UGO_ZAGL", "cdrzlist", QStringLiteral("705"));
    data()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    EXPECT_EQ(stored("ugo_zagl", "cdrzlist", "uq_id", saved), QStringList({"705"}));

    // between workstations the unique tag keeps the numbers apart
    platform::DataSession s(tdb.db());
    s.use(QStringLiteral("ugo_zagl"), QStringLiteral("ugo_zagl"));
    platform::Cursor& c = *s.cursor(u"ugo_zagl");
    c.setBufferMode(5);
    c.append();
    c.setValue(u"ozn_ugo", QStringLiteral("U-2"));
    EXPECT_FALSE(c.commit());
    EXPECT_EQ(c.lastError().code, platform::EngineError::Code::Duplicate);
}

TEST_F(SpedugoizlTest, PrintsTheContractWithItsItems)
{
    const QString a = saveContract(tdb.db(), "DEMO-UG-001", "SAVA-UVOZ", "040", "PRIJEVOZ", ".T.", {});
    addContractItem(tdb.db(), a.trimmed(), "Carinsko posredovanje");
    saveContract(tdb.db(), "DRUGI", "", "", "PRIJEVOZ", ".T.", {});
    open();
    fs->movefirst();
    ASSERT_EQ(current("UGO_ZAGL", "ozn_ugo"), "DEMO-UG-001");
    {
        // The first item's text is set in the form set's own cursor, and the print below has to
        // show it beside that of the second item.
        platform::Cursor& i = cursor("UGO_STA");
        i.goTop();
        i.setValue(u"tekst", QStringLiteral("Prijevoz iz Austrije"));
    }

    // The id is passed padded with blanks to 20 characters and must still be recognised as this
    // print form.
    const QString id = QStringLiteral("SPEDUGOIZL").leftJustified(20, u' ');
    ASSERT_TRUE(fs->openprintdata(id));
    // The two print cursors exist between openprintdata() and closeprintdata(): one row for the
    // current contract and one for each of its two items.
    platform::Cursor* z = fs->datasession()->cursor(u"zaglavlje");
    platform::Cursor* st = fs->datasession()->cursor(u"stavke");
    ASSERT_TRUE(z && st);
    EXPECT_EQ(z->count(), 1);
    EXPECT_EQ(z->value(u"ozn_ugo").text().trimmed(), "DEMO-UG-001");
    EXPECT_EQ(st->count(), 2);
    EXPECT_EQ(fs->datasession()->selectedAlias().toUpper(), "UGO_ZAGL") << "the selection is kept";

    qint64 pdf = 0;
    const QStringList texts = print("SPEDUGOIZL", &pdf);
    // The list is searched for whole entries, so each of these has to be printed as a text of its
    // own and not merely occur inside a longer one.
    for (const char* want : {"Ugovor s kupcem", "DEMO-UG-001", "SAVA-UVOZ", "EUR 978", "040", "300,00",
                             "Prijevoz iz Austrije", "Carinsko posredovanje", "Ukupno stavki:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("DRUGI"))) << "the other contract";
    EXPECT_GT(pdf, 1000);

    EXPECT_TRUE(fs->closeprintdata(id));
    EXPECT_EQ(fs->datasession()->cursor(u"zaglavlje"), nullptr);
    EXPECT_EQ(fs->datasession()->cursor(u"stavke"), nullptr);
    // An unrelated id is answered with true as well, so the return value alone does not tell
    // whether the cursors were built.
    EXPECT_TRUE(fs->openprintdata(QStringLiteral("DRUGO")));
    EXPECT_EQ(fs->datasession()->cursor(u"zaglavlje"), nullptr) << "another print form builds nothing";
}

// A box with the contract lookup (as the charge grids and the document headers have
// it) takes a stored contract number and refuses any other.
TEST_F(SpedugoizlTest, TheContractLookupTakesAStoredNumber)
{
    saveContract(tdb.db(), "DEMO-UG-001", "SAVA-UVOZ", "040", "PRIJEVOZ", ".T.", {});
    saveContract(tdb.db(), "DEMO-UG-OPCI", "", "", "PRIJEVOZ", ".T.", {});
    open();
    // A new contract gives the box a row to write to; the box borrows the napomena field, which
    // has no lookup of its own.
    browse()->exectask(QStringLiteral("NEW"));
    auto* b = new xtxtbase(data());
    b->controlsource = QStringLiteral("UGO_ZAGL.napomena");
    b->Init(QStringLiteral("lookup_id='IOZN_UGO'\nlookup_template='SPEDUGOIZL'\nlookup_retfld='ozn_ugo'\n"
                           "lookup_retmode='RC'\nlMustBeInLookUp=.T."));
    const QColor black(0, 0, 0), red(255, 0, 0);
    // The unknown number stands between two stored ones, so the colour has to turn red and then go
    // back to black.
    for (const auto& [typed, accepted] : {std::pair{"DEMO-UG-OPCI", true}, {"NEMA", false}, {"DEMO-UG-001", true}}) {
        SCOPED_TRACE(typed);
        b->typetext(QString::fromLatin1(typed));
        b->valid();
        EXPECT_EQ(b->textcolor(), accepted ? black : red);
    }
    ASSERT_NE(b->picker(), nullptr);
    EXPECT_EQ(b->picker()->objectName(), "spedugoizl");
    EXPECT_EQ(b->picker()->showorder, "ozn_ugo") << "the template's order";
    delete b;
}

// The calculator reads what the form saved, never what it holds in its buffers.
TEST_F(SpedugoizlTest, TheCalculatorPricesALineFromTheContractTheFormSaved)
{
    open();
    newContract("U-9");
    items()->exectask(QStringLiteral("NEW"));
    moveTo(0, 1);
    type("UGO_COL", "sifra", QStringLiteral("PRIJEVOZ"));
    item()->exectask(QStringLiteral("SAVE"));
    ASSERT_EQ(shown(), QStringList({"frmBrowse1"}));

    framework::MessageSink calcSink;
    // A new calculator is made for every price, so nothing read earlier can hide a change in the
    // tables. The pair tells a contract that was not found, with an empty number, from one that
    // was found but prices at 0.
    auto price = [&] {
        masterdata::spedugocalc calc(tdb.db(), &calcSink);
        calc.cIDFirme = QStringLiteral("SAVA-UVOZ");
        calc.cInDRZ = QStringLiteral("040");
        calc.sif_sta = QStringLiteral("PRIJEVOZ");
        calc.nInBto = dec("90");
        const bool found = calc.SetActiveContract();
        return std::pair{found ? calc.ozn_ugo : QString(), calc.calcprice()};
    };
    EXPECT_EQ(price(), std::pair(QStringLiteral("U-9"), dec("0"))) << "a new item's empty rules price nothing";

    items()->exectask(QStringLiteral("EDIT"));
    moveTo(0, 1);
    // Zone rule, row rule and formula are all needed for a price; with them the 90 kg line meets
    // "<= 100" and costs the plain amount of 55.
    type("UGO_COL", "sel_rules", QStringLiteral("#DRZ# = '040'"));
    type("UGO_ROW", "sel_rules", QStringLiteral("#KG# <= 100"));
    type("UGO_ROW", "calc_formula", QStringLiteral("#IZNOS#"));
    typeCell(0, 1, "55");
    EXPECT_EQ(price(), std::pair(QStringLiteral("U-9"), dec("0"))) << "the edits are still in the form's buffers";
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(price(), std::pair(QStringLiteral("U-9"), dec("55")));

    items()->exectask(QStringLiteral("EDIT"));
    // The 66 is typed but not saved, so the price has to stay at the stored 55.
    typeCell(0, 1, "66");
    EXPECT_EQ(price(), std::pair(QStringLiteral("U-9"), dec("55"))) << "buffered edits are not seen";
    // Holds for all four prices above: even empty rules give 0 without a message.
    EXPECT_TRUE(calcSink.entries().isEmpty());
}
