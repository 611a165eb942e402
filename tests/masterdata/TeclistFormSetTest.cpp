// The exchange-rate lists form set through the framework's calls: a list saved
// before its rates, rates linked to their list, the currency's numeric code from
// the pick, bad rates refused, deletes that ask and run in one transaction, a rate
// changed by another workstation, and the print of a list.

#include "framework/binding/xtxtbase.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "masterdata/TeclistFormSet.h"
#include "masterdata/cambiovalute.h"
#include "tests/masterdata/ItemsFormSetFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QThread>

using namespace mdtest;
using framework::xfrmstd;
using framework::xtxtbase;
using masterdata::TeclistFormSet;
using platform::Value;

namespace {

// The initialiser runs before main, so the worker is registered by name before a test can ask for
// it. The bool exists only to give the call a place at namespace scope.
const bool registered = [] {
    testsupport::registerWorker(QStringLiteral("change-field"), changeField);
    return true;
}();

// Adds short names for the rate level of the form set. The list level, with its browse and data
// forms and the typing and lookup helpers, comes from the base fixture.
class TeclistTest : public ItemsFormSetTest<TeclistFormSet> {
protected:
    // The base class is constructed first, so its database exists when the rates tables are
    // prepared, and they are ready before a test calls open.
    TeclistTest() : ItemsFormSetTest("teclist") { prepareRates(tdb.db()); }

    xfrmstd* rates() const { return fs->itembrowse(); }
    xfrmstd* rate() const { return fs->itemdata(); }
    // Counts what the rates grid shows for the current list, not what the table holds; the tests
    // read the table through stored.
    int rows() const { return fs->itemgrid()->model()->rowCount(); }
};

} // namespace

TEST_F(TeclistTest, AListIsSavedBeforeItsRatesAndEveryRateNamesIt)
{
    // An older list with a rate of its own is there from the start, so a new list that wrongly
    // showed foreign rates would be noticed, and the converter has something to fall back on.
    const QString old = addList(tdb.db(), "HNB", "40", QDate(2023, 3, 1));
    addRate(tdb.db(), old, "978", "EUR", "7.5");
    open();
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    EXPECT_EQ(browse()->cobrasci, "TECLIST");
    EXPECT_EQ(rates()->caption(), "Pregled tečaja");
    EXPECT_EQ(rate()->caption(), "Unos / Ispravak  tečaja");
    EXPECT_EQ(fs->labels(QStringLiteral("TECLIST")), QStringList({"Banka:", "Broj liste:", "Datum:", "Valuta:"}));
    EXPECT_EQ(fs->labels(QStringLiteral("TECAJI")), QStringList({"Valuta", "Jed.", "Kupovni", "Srednji", "Prodajni"}));

    browse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmData"}));
    // The mode tells the state of the row: 2 for a newly added one, 1 for an existing one with
    // changes, 0 once nothing is pending.
    EXPECT_EQ(mode("TECLIST"), 2);
    // The key is assigned when the row is added, before any save, so it can be kept here and
    // compared with the stored rows later.
    const QString list = current("TECLIST", "uq_id");
    type("TECLIST", "id_banke", QStringLiteral("hnb"));
    type("TECLIST", "brliste", QStringLiteral("41"));
    type("TECLIST", "datum", QStringLiteral("02.03.2023"));
    type("TECLIST", "cid_val", QStringLiteral("eur"));
    EXPECT_EQ(current("TECLIST", "cid_val"), "EUR");
    EXPECT_EQ(current("TECLIST", "nid_val"), "978") << "the picked currency's SIFRA";

    // still in the form's buffers: no converter sees it
    masterdata::cambiovalute cv(tdb.db());
    // Both lists are dated before 9 March, list 40 on the 1st and list 41 on the 2nd. The
    // converter answers 40 as long as 41 is only in the buffer and 41 once it is stored.
    cv.datum = QDate(2023, 3, 9);
    cv.id_banke = QStringLiteral("HNB");
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, "40");

    // "Tečaji" saves the list, which has no rates yet
    data()->exectask(QStringLiteral("TECAJI"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(mode("TECLIST"), 0);
    // Saving ends the edit, so the list may be moved again; the check pairs with the one below,
    // where adding a rate locks it.
    EXPECT_TRUE(navigates("TECLIST"));
    EXPECT_EQ(stored("teclist", "nid_val", "uq_id", list), QStringList({"978"}));
    EXPECT_EQ(rows(), 0) << "a new list shows no rates";
    cv.setactivelist();
    EXPECT_EQ(cv.brliste, "41");

    rates()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(shown(), QStringList({"frmdata1"}));
    EXPECT_EQ(mode("TECAJI"), 2);
    EXPECT_FALSE(navigates("TECLIST")) << "the list may not move while its rate is added";
    type("TECAJI", "nid_val", QStringLiteral("840"));
    type("TECAJI", "cid_val", QStringLiteral("usd"));
    type("TECAJI", "stecaj", QStringLiteral("6,9"));
    rate()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(mode("TECAJI"), 0);
    EXPECT_TRUE(navigates("TECLIST"));
    EXPECT_EQ(stored("tecaji", "id_liste", "cid_val", QStringLiteral("USD")), QStringList({list}));
    // The unit was never typed on the form, so the 1 in the table comes from the new row itself.
    EXPECT_EQ(stored("tecaji", "jedinica", "cid_val", QStringLiteral("USD")), QStringList({"1"})) << "the default unit";
    EXPECT_EQ(rows(), 1);

    // a changed rate names its list again, whatever its buffer held
    rates()->exectask(QStringLiteral("EDIT"));
    type("TECAJI", "stecaj", QStringLiteral("6,95"));
    // Writes a wrong list key straight into the buffer, past the boxes. The save has to put the
    // current list's key back, or the rate would end up under a list that does not exist.
    cursor("TECAJI").setValue(u"id_liste", QStringLiteral("DRUGA"));
    rate()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(stored("tecaji", "id_liste", "cid_val", QStringLiteral("USD")), QStringList({list}));
    EXPECT_EQ(stored("tecaji", "stecaj", "cid_val", QStringLiteral("USD")), QStringList({"6,95000000"}));
    cv.cid_ulval = QStringLiteral("USD");
    cv.setactivelist();
    // With a unit of 1 the rate per unit is the stored rate itself, 6.95, which shows that the
    // converter reads the changed value and not the earlier 6,9.
    EXPECT_EQ(cv.getnormexchgrate(), dec("6.95"));

    // back: the list form, then the lists; the other list shows its own rate
    rates()->exectask(QStringLiteral("EXIT"));
    EXPECT_EQ(shown(), QStringList({"frmData"}));
    data()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    // Moving to list 40 must bring its own rates along: the grid then holds the single EUR rate
    // and not the USD rate just added to 41.
    fs->movefirst();
    ASSERT_EQ(current("TECLIST", "brliste"), "40");
    browse()->exectask(QStringLiteral("EDIT"));
    data()->exectask(QStringLiteral("TECAJI"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(current("TECAJI", "cid_val"), "EUR");
}

TEST_F(TeclistTest, AListTheSaveRefusesKeepsItsFormEditsAndLock)
{
    open();
    browse()->exectask(QStringLiteral("NEW"));
    // No bank has this code, so the save is refused. The request for the rates must then stop as
    // well, because a rate needs a stored list to belong to.
    type("TECLIST", "id_banke", QStringLiteral("NEMA"));
    type("TECLIST", "brliste", QStringLiteral("9"));
    data()->exectask(QStringLiteral("TECAJI"));
    EXPECT_EQ(shown(), QStringList({"frmData"}));
    EXPECT_TRUE(data()->lupdated());
    EXPECT_EQ(mode("TECLIST"), 2);
    EXPECT_FALSE(navigates("TECLIST"));
    EXPECT_EQ(box("TECLIST", "brliste")->text().trimmed(), "9");
    EXPECT_TRUE(stored("teclist", "brliste").isEmpty());

    // Only the bank is corrected. The list number typed earlier is still in the buffer, so the
    // same request now saves the row and goes on to the rates.
    type("TECLIST", "id_banke", QStringLiteral("PBZ"));
    data()->exectask(QStringLiteral("TECAJI"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(stored("teclist", "id_banke"), QStringList({"PBZ"}));
}

TEST_F(TeclistTest, ARateWhoseFormulaWouldDivideByNothingIsRefused)
{
    addList(tdb.db(), "HNB", "40", QDate(2023, 3, 1));
    open();
    browse()->exectask(QStringLiteral("EDIT"));
    data()->exectask(QStringLiteral("TECAJI"));
    struct Case {
        const char* jedinica;
        const char* stecaj;    // as typed
        const char* value;     // as it stands in the row
        const char* message;   // "" saved
    };
    // The accepted case has to stay last: a successful save closes the rate form, and the cases
    // before it rely on the form still being open.
    const Case cases[] = {
        {"0", "7,5", "7.5", "Jedinica tečaja mora biti barem 1."},
        {"1", "0", "0", "Srednji tečaj mora biti veći od 0."},
        {"1", "-7,5", "-7.5", "Srednji tečaj mora biti veći od 0."},
        {"100", "6,5", "6.5", ""},
    };
    // One new row serves the whole loop. A refused save leaves it in the buffer, and the next case
    // types over its unit and rate.
    rates()->exectask(QStringLiteral("NEW"));
    type("TECAJI", "cid_val", QStringLiteral("EUR"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.jedinica) + " / " + c.stecaj);
        // Messages of the previous case are dropped, so the comparison below sees those of this
        // save alone.
        sink.clear();
        type("TECAJI", "jedinica", QString::fromLatin1(c.jedinica));
        type("TECAJI", "stecaj", QString::fromLatin1(c.stecaj));
        rate()->exectask(QStringLiteral("SAVE"));
        if (*c.message) {
            EXPECT_EQ(sink.texts(), QStringList({QString::fromUtf8(c.message)}));
            EXPECT_EQ(shown(), QStringList({"frmdata1"}));
            EXPECT_EQ(mode("TECAJI"), 2);
            EXPECT_FALSE(navigates("TECAJI"));
            EXPECT_TRUE(rate()->lupdated());
            EXPECT_FALSE(data()->lupdated()) << "the list's form is left alone";
            // The box takes a decimal comma while the buffer holds a number, hence the separate
            // typed and expected forms, such as 7,5 and 7.5.
            EXPECT_EQ(cursor("TECAJI").value(u"stecaj").number(), dec(c.value)) << "the edits stay";
            EXPECT_TRUE(stored("tecaji", "cid_val").isEmpty());
        } else {
            EXPECT_TRUE(sink.texts().isEmpty());
            EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
            EXPECT_EQ(stored("tecaji", "jedinica"), QStringList({"100"}));
        }
    }
}

TEST_F(TeclistTest, DeletesAskAndAListGoesWithItsRatesInOneTransaction)
{
    // Two lists with two rates each: the first shows an ordinary delete, the second one that fails
    // halfway. Rates of both currencies in both lists would reveal a delete that reached beyond
    // its own list.
    const QString first = addList(tdb.db(), "HNB", "40", QDate(2023, 3, 1));
    const QString second = addList(tdb.db(), "HNB", "41", QDate(2023, 3, 2));
    addRate(tdb.db(), first, "978", "EUR", "7.5");
    addRate(tdb.db(), first, "840", "USD", "6");
    addRate(tdb.db(), second, "840", "USD", "6.1");
    addRate(tdb.db(), second, "978", "EUR", "7.6");
    open();

    // a rate asks too
    browse()->exectask(QStringLiteral("EDIT"));
    data()->exectask(QStringLiteral("TECAJI"));
    ASSERT_EQ(rows(), 2);
    // The sink answers the question in place of the clerk. With 7 both rates stay, with 6 the
    // current one, EUR, is deleted and USD remains.
    sink.answer = 7;
    rates()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(sink.entries().value(0).type, 4 + 16 + 256);
    EXPECT_EQ(stored("tecaji", "cid_val", "id_liste", first).size(), 2);
    sink.answer = 6;
    rates()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(stored("tecaji", "cid_val", "id_liste", first), QStringList({"USD"}));
    EXPECT_EQ(rows(), 1);
    rates()->exectask(QStringLiteral("EXIT"));
    data()->exectask(QStringLiteral("REVERT"));

    // the first list with its rate
    sink.clear();
    browse()->exectask(QStringLiteral("DELETE"));
    // One question covers the list and its remaining rate; the rate is not asked about separately.
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(stored("teclist", "brliste"), QStringList({"41"}));
    EXPECT_TRUE(stored("tecaji", "cid_val", "id_liste", first).isEmpty());
    EXPECT_EQ(stored("tecaji", "cid_val", "id_liste", second).size(), 2);
    // After the delete the form set stands on the remaining list, which the next part relies on as
    // the row to delete.
    ASSERT_EQ(current("TECLIST", "brliste"), "41");

    // the second, which another workstation changed after this one read it: its
    // rates, deleted first, come back with the failed delete
    {
        // A second connection plays the other workstation. The block closes its session before the
        // delete below, so the failure comes from the changed row and not from a session still
        // open.
        const auto other = tdb.openAnother();
        platform::DataSession s(*other);
        s.use(QStringLiteral("teclist"), QStringLiteral("teclist"));
        platform::Cursor& c = *s.cursor(u"teclist");
        c.setBufferMode(5);
        c.goTop();
        // Only one list is left, so the top row must be the second one; the assertion guards the
        // edit that follows.
        ASSERT_EQ(c.value(u"uq_id").text().trimmed(), second);
        c.setValue(u"brliste", QStringLiteral("41a"));
        ASSERT_TRUE(c.commit());
    }
    sink.clear();
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts().size(), 2) << "the question and why the delete failed";
    EXPECT_EQ(stored("teclist", "brliste"), QStringList({"41a"}));
    // Both rates are back, so deleting them and deleting the list share one transaction. If the
    // rates were committed on their own, list 41a would remain without any.
    EXPECT_EQ(stored("tecaji", "stecaj", "id_liste", second), QStringList({"6,10000000", "7,60000000"}));
}

TEST_F(TeclistTest, ARateChangedMeanwhileFailsItsSaveAndKeepsTheForm)
{
    const QString list = addList(tdb.db(), "HNB", "40", QDate(2023, 3, 1));
    const QString eur = addRate(tdb.db(), list, "978", "EUR", "7.5");
    open();
    browse()->exectask(QStringLiteral("EDIT"));
    data()->exectask(QStringLiteral("TECAJI"));
    rates()->exectask(QStringLiteral("EDIT"));
    // The order matters: the edit begins on 7.5, the other process then stores 7.6, and the save
    // finds a row that is no longer the one it read.
    type("TECAJI", "stecaj", QStringLiteral("7,55"));
    ASSERT_EQ(mode("TECAJI"), 1);

    // The key returned by addRate names the row to change, and 0 means the other process
    // succeeded. Without that change there would be no conflict to test.
    ASSERT_EQ(changeInAnotherProcess(tdb, "tecaji", eur, "stecaj", "7.6"), 0);

    rate()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(), QStringList({"frmdata1"}));
    EXPECT_TRUE(rate()->lupdated());
    EXPECT_FALSE(data()->lupdated());
    // Neither value overwrites the other: the box keeps the clerk's 7,55 while the table keeps the
    // 7,60 stored in the meantime.
    EXPECT_EQ(box("TECAJI", "stecaj")->text().trimmed(), "7,55000000");
    EXPECT_EQ(mode("TECAJI"), 1);
    EXPECT_FALSE(navigates("TECAJI"));
    // The list stays locked too, since moving it would pull the open rate away from its parent.
    EXPECT_FALSE(navigates("TECLIST"));
    EXPECT_FALSE(sink.texts().isEmpty()) << "the clerk is told why";
    EXPECT_EQ(stored("tecaji", "stecaj"), QStringList({"7,60000000"}));

    // the clerk gives way: the stored rate comes back
    rate()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse1"}));
    EXPECT_EQ(mode("TECAJI"), 0);
    EXPECT_TRUE(navigates("TECLIST"));
}

TEST_F(TeclistTest, PrintsTheCurrentListWithItsRates)
{
    // Two lists of the same bank both have a EUR rate, with different values, so the value on
    // paper tells which list was printed.
    const QString first = addList(tdb.db(), "HNB", "DEMO-241", QDate(2022, 12, 15));
    const QString second = addList(tdb.db(), "HNB", "DEMO-252", QDate(2022, 12, 30));
    addRate(tdb.db(), first, "978", "EUR", "7.5536");
    addRate(tdb.db(), second, "978", "EUR", "7.5345");
    addRate(tdb.db(), second, "840", "USD", "7.0643");
    addRate(tdb.db(), second, "756", "CHF", "7.6343");
    open();
    // The current list decides what is printed. Standing on the last one keeps the test from
    // passing when the print simply takes the first.
    fs->movelast();
    ASSERT_EQ(current("TECLIST", "brliste"), "DEMO-252");

    // the print manager's request for the print form of the lists browse
    qint64 pdf = 0;
    const QStringList texts = print("TECLIST", &pdf);
    for (const char* want : {"Tečajna lista", "DEMO-252", "HNB", "30.12.2022", "EUR", "USD", "CHF", "7,53450000",
                             "7,06430000", "Srednji"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(want))) << want << " in " << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("7,55360000"))) << "the other list's rate";
    EXPECT_EQ(current("TECLIST", "brliste"), "DEMO-252") << "the print leaves the form set where it was";
    EXPECT_GT(pdf, 1000);
}
