// The calculation schemes through the framework's calls: every scheme listed, an
// item naming its scheme at add and at save, the scheme row saved with the item in
// one transaction (and failing with it), the scheme form's own edits kept when an
// item goes, deletes that ask, a scheme deleted with its items, and the scheme box
// of a shipment picking from this form set.

#include "framework/binding/xopgbase.h"
#include "framework/lookup/CodeListFormSet.h"
#include "masterdata/schobr.h"
#include "tests/masterdata/ItemsFormSetFixture.h"
#include "tests/masterdata/SchemesFixture.h"

using namespace mdtest;
using framework::xfrmstd;
using framework::xtxtbase;
using masterdata::schobr;
using platform::Value;

namespace {

// Drives the form set by its task names instead of keys, and compares three views of the same
// data: the form's boxes, the cursor's current row and what is stored in the database. A test adds
// its schemes and items first and then calls open(), so the lists start out with them.
class SchobrTest : public ItemsFormSetTest<schobr> {
protected:
    SchobrTest() : ItemsFormSetTest("sch_obr") { prepareSchemes(tdb.db()); }
    ~SchobrTest() override
    {
        // Only the shipment test sets a host; in the others the pointer is null and there is
        // nothing to release.
        if (host)
            host->release();
    }

    xfrmstd* list() const { return fs->itembrowse(); }
    xfrmstd* item() const { return fs->itemdata(); }
    int rows(const xfrmstd* form) const
    {
        // Any form other than the list of items counts the schemes, so rows() is meant for
        // browse() and list() alone.
        const QTableView* g = form == list() ? fs->itemgrid() : fs->browsegrid();
        return g->model()->rowCount();
    }
    // The scheme of that mark, its form shown and its items listed ("Stavke").
    void items(const char* mark)
    {
        // Walks from the first scheme and takes at most as many steps as there are rows, so a mark
        // that is not there ends in the check below and not in an endless loop. Of equal marks the
        // first is taken.
        fs->movefirst();
        for (int n = rows(browse()); n > 0 && current("SCHOBR_Z", "ozn_scheme") != QString::fromLatin1(mark); --n)
            fs->movenext();
        ASSERT_EQ(current("SCHOBR_Z", "ozn_scheme"), QString::fromLatin1(mark));
        // The order matters: "EDIT" brings up the form of the current scheme, and "STAVKE" is a
        // task of that form.
        browse()->exectask(QStringLiteral("EDIT"));
        data()->exectask(QStringLiteral("STAVKE"));
        ASSERT_TRUE(list()->visible());
    }

    // Another workstation writes a field of a scheme and commits.
    void changedElsewhere(const QString& scheme, const char* field, const char* value)
    {
        // A connection of its own, so the form set learns of this change only through the
        // database, as it would from another machine.
        const auto other = tdb.openAnother();
        platform::DataSession s(*other);
        s.use(QStringLiteral("schobr_z"), QStringLiteral("schobr_z"));
        platform::Cursor& c = *s.cursor(u"schobr_z");
        c.setBufferMode(5);
        for (c.goTop(); !c.eof(); c.skip())
            if (c.value(u"uq_id").text().trimmed() == scheme) {
                c.setValue(QString::fromLatin1(field), QString::fromLatin1(value));
                ASSERT_TRUE(c.commit());
                return;
            }
        // Reached when no row has that id; without it a conflict test could go on with nothing
        // changed.
        FAIL() << "no scheme " << scheme.toStdString();
    }

    // Owns nothing, and turns null by itself if the form set is destroyed earlier, so the
    // destructor does not release it twice.
    QPointer<framework::CodeListFormSet> host;
};

} // namespace

TEST_F(SchobrTest, EverySchemeIsListedAndAnItemNamesItsSchemeAtAddAndAtSave)
{
    const QString air = addScheme(tdb.db(), "ZRAK-UVOZ");
    const QString road = addScheme(tdb.db(), "CESTA-IZVOZ");
    // A scheme with an empty mark is still a row and has to be counted in the list.
    addScheme(tdb.db(), "");
    addItem(tdb.db(), air, "PRIJEVOZ", 2, "0");
    addItem(tdb.db(), air, "CARINJENJE", 1, "45");
    addItem(tdb.db(), road, "CARINJENJE", 1, "30");
    open();
    EXPECT_EQ(fs->citem_id, "SCHOBR");
    EXPECT_EQ(fs->coper_id, "ULAZ");
    EXPECT_TRUE(fs->lmultiform);
    EXPECT_EQ(fs->cdatasource, "SCHOBR_Z");
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("SCHOBR_S"), QStringLiteral("PARENTALIAS")).text(), "SCHOBR_Z");
    // ASSERT, because the lines below read the rule at index 0. The rule ties an item to its
    // scheme by the scheme's uq_id and not by its mark, so a mark can be changed without losing
    // the items.
    ASSERT_EQ(fs->aRefIntRules.size(), 1);
    EXPECT_EQ(fs->aRefIntRules[0].condition, "UQ_IDSCHOBR=SCHOBR_Z.UQ_ID");
    EXPECT_EQ(fs->aRefIntRules[0].flags, "MUDR");
    EXPECT_EQ(shown(), QStringList({"frmBrowse"}));
    EXPECT_EQ(rows(browse()), 3) << "every scheme, whatever it holds";
    EXPECT_EQ(list()->caption(), "Pregled stavki");
    EXPECT_EQ(item()->caption(), "Unos / Ispravak  podataka ");
    EXPECT_EQ(fs->labels(QStringLiteral("SCHOBR_Z")), QStringList({"Oznaka sheme:"}));
    EXPECT_EQ(fs->labels(QStringLiteral("SCHOBR_S")),
              QStringList({"Šifra", "Tip stranke", "Način obračuna", "Iznos za obračunati", "Min.:", "ID stranke",
                           "Valuta", "Prijenosi", "", "Napomena:"}));
    auto* way = qobject_cast<framework::xopgbase*>(fs->control(QStringLiteral("SCHOBR_S"), QStringLiteral("obr_type")));
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->options(), QStringList({"Fiksno", "Po ugovoru"}));
    auto* up = qobject_cast<framework::xopgbase*>(fs->control(QStringLiteral("SCHOBR_S"), QStringLiteral("calcupmode")));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->options(), QStringList({"Ništa", "Prenesi", "Raspodijeli"}));

    items("ZRAK-UVOZ");
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1"})) << "the scheme form stays on view";
    EXPECT_EQ(rows(list()), 2);
    EXPECT_EQ(current("SCHOBR_S", "ozn_stavke"), "PRIJEVOZ") << "in stored order, from the first";
    // The stored 2 selects the second option, "Po ugovoru"; options are counted from 1 and 0 means
    // none chosen.
    EXPECT_EQ(way->chosen(), 2);

    list()->exectask(QStringLiteral("NEW"));
    EXPECT_TRUE(item()->visible());
    // The mode is 2 for a row just added, 1 for a stored row being edited and 0 when nothing is
    // pending. While it is not 0, moving to another row is blocked.
    EXPECT_EQ(mode("SCHOBR_S"), 2);
    EXPECT_FALSE(navigates("SCHOBR_S"));
    EXPECT_EQ(current("SCHOBR_S", "uq_idschobr"), air) << "named when added";
    EXPECT_EQ(way->chosen(), 0) << "no way chosen yet";
    type("SCHOBR_S", "ozn_stavke", QStringLiteral("PRIJEVOZ"));
    type("SCHOBR_S", "tip_stranke", QStringLiteral("#KUPAC#"));
    way->choose(1);
    type("SCHOBR_S", "osn_izn", QStringLiteral("12,5"));
    // The link is pointed at the wrong scheme behind the form's back. The save has to set it again
    // to the scheme on view, or the item would land under "CESTA-IZVOZ".
    cursor("SCHOBR_S").setValue(u"uq_idschobr", road);
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(mode("SCHOBR_S"), 0);
    EXPECT_TRUE(navigates("SCHOBR_S"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmBrowse1", "frmdata1"}));
    // addItem writes "#UVOZNIK#", so "#KUPAC#" picks out just the item entered here, although
    // another one has the same service.
    EXPECT_EQ(stored("schobr_s", "uq_idschobr", "tip_stranke", QStringLiteral("#KUPAC#")), QStringList({air}))
        << "named again when saved";
    EXPECT_EQ(stored("schobr_s", "obr_type", "tip_stranke", QStringLiteral("#KUPAC#")), QStringList({"1"}));
    // Typed as "12,5" and stored with two decimals.
    EXPECT_EQ(stored("schobr_s", "osn_izn", "tip_stranke", QStringLiteral("#KUPAC#")), QStringList({"12,50"}));
    EXPECT_EQ(rows(list()), 3);

    // the other scheme shows its own
    list()->exectask(QStringLiteral("EXIT"));
    EXPECT_EQ(shown(), QStringList({"frmBrowse", "frmData", "frmdata1"}));
    // The scheme form is left first, since items() starts again from the list of schemes.
    data()->exectask(QStringLiteral("REVERT"));
    items("CESTA-IZVOZ");
    // Four items are stored by now, three of them under the other scheme, so 1 shows that the list
    // follows the current scheme.
    EXPECT_EQ(rows(list()), 1);
    EXPECT_EQ(cursor("SCHOBR_S").value(u"osn_izn").number(), dec("30"));
}

TEST_F(SchobrTest, TheSchemeRowIsSavedWithTheItemAndFailsWithIt)
{
    const QString scheme = addScheme(tdb.db(), "ZRAK-UVOZ");
    addItem(tdb.db(), scheme, "PRIJEVOZ", 2, "0");
    open();
    items("ZRAK-UVOZ");

    // a mark changed on the scheme form, an item added: one save writes both
    type("SCHOBR_Z", "ozn_scheme", QStringLiteral("ZRAK-UVOZ-2"));
    // Typing alone marks the scheme form as changed; nothing is written until the item is saved.
    EXPECT_TRUE(data()->lupdated());
    EXPECT_EQ(mode("SCHOBR_Z"), 1);
    list()->exectask(QStringLiteral("NEW"));
    type("SCHOBR_S", "ozn_stavke", QStringLiteral("CARINJENJE"));
    item()->exectask(QStringLiteral("SAVE"));
    EXPECT_TRUE(sink.texts().isEmpty()) << sink.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("schobr_z", "ozn_scheme"), QStringList({"ZRAK-UVOZ-2"}));
    EXPECT_EQ(stored("schobr_s", "ozn_stavke"), QStringList({"PRIJEVOZ", "CARINJENJE"}));
    EXPECT_FALSE(data()->lupdated());
    EXPECT_FALSE(item()->lupdated());
    EXPECT_EQ(mode("SCHOBR_Z"), 0);
    EXPECT_TRUE(navigates("SCHOBR_Z"));

    // now another workstation changes the scheme while this one edits it and an item
    type("SCHOBR_Z", "ozn_scheme", QStringLiteral("ZRAK-UVOZ-3"));
    list()->exectask(QStringLiteral("NEW"));
    type("SCHOBR_S", "ozn_stavke", QStringLiteral("PRIJEVOZ"));
    type("SCHOBR_S", "tip_stranke", QStringLiteral("#PRIMATELJ#"));
    // The other write is committed after this form set has read the scheme and before it saves,
    // which is what makes the save below a conflict. Done earlier, the new mark could simply be
    // read.
    changedElsewhere(scheme, "ozn_scheme", "DRUGA-OZNAKA");
    sink.clear();
    item()->exectask(QStringLiteral("SAVE"));
    // The messages were cleared just before, so this one comes from the failed save. Its wording
    // is left open.
    EXPECT_EQ(sink.texts().size(), 1) << "the clerk is told why";
    EXPECT_EQ(stored("schobr_z", "ozn_scheme"), QStringList({"DRUGA-OZNAKA"})) << "nothing written";
    // The item alone could have been written, but it shares the transaction with the scheme row,
    // so it is rolled back too.
    EXPECT_EQ(stored("schobr_s", "ozn_stavke"), QStringList({"PRIJEVOZ", "CARINJENJE"}));
    // After a failed save both forms stay as they were, with their marks, modes and typed text, so
    // the clerk loses no work.
    EXPECT_TRUE(item()->visible());
    EXPECT_TRUE(item()->lupdated());
    EXPECT_EQ(mode("SCHOBR_S"), 2);
    EXPECT_FALSE(navigates("SCHOBR_S"));
    EXPECT_EQ(box("SCHOBR_S", "tip_stranke")->text().trimmed(), "#PRIMATELJ#") << "the item's edits stay";
    EXPECT_TRUE(data()->lupdated()) << "the scheme form keeps its mark";
    EXPECT_EQ(mode("SCHOBR_Z"), 1);
    EXPECT_EQ(box("SCHOBR_Z", "ozn_scheme")->text().trimmed(), "ZRAK-UVOZ-3");
    EXPECT_EQ(current("SCHOBR_Z", "ozn_scheme"), "ZRAK-UVOZ-3");

    // the item given up, the scheme's edit stays and still guards the form
    item()->exectask(QStringLiteral("REVERT"));
    // Giving up the item drops the added row only; the scheme's pending edit belongs to another
    // form and is not touched.
    EXPECT_EQ(mode("SCHOBR_S"), 0);
    EXPECT_TRUE(navigates("SCHOBR_S"));
    EXPECT_EQ(rows(list()), 2);
    EXPECT_TRUE(data()->lupdated());
    EXPECT_FALSE(data()->queryunload(true)) << "unsaved scheme edits keep the form open";
    EXPECT_EQ(current("SCHOBR_Z", "ozn_scheme"), "ZRAK-UVOZ-3");

    // "Stavke" over the conflict fails too and keeps the form as it was
    sink.clear();
    // "STAVKE" saves the scheme before it shows the items, so it meets the same conflict.
    data()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(sink.texts().size(), 1);
    EXPECT_EQ(mode("SCHOBR_Z"), 1);
    EXPECT_FALSE(navigates("SCHOBR_Z"));
    EXPECT_TRUE(data()->lupdated());

    // the clerk gives way on the scheme: the stored mark comes back
    data()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(mode("SCHOBR_Z"), 0);
    EXPECT_TRUE(navigates("SCHOBR_Z"));
    // The mark is the other workstation's, read again from the database, and not "ZRAK-UVOZ-2",
    // which this form set had saved last.
    EXPECT_EQ(current("SCHOBR_Z", "ozn_scheme"), "DRUGA-OZNAKA");
}

TEST_F(SchobrTest, DeletesAskAndASchemeGoesWithItsItems)
{
    const QString first = addScheme(tdb.db(), "PRVA");
    const QString second = addScheme(tdb.db(), "DRUGA");
    addItem(tdb.db(), first, "PRIJEVOZ", 2, "0");
    addItem(tdb.db(), first, "CARINJENJE", 1, "45");
    addItem(tdb.db(), second, "PRIJEVOZ", 1, "10");
    open();
    items("PRVA");

    // an item asks; its scheme form's unsaved mark stays
    type("SCHOBR_Z", "ozn_scheme", QStringLiteral("PRVA-A"));
    // An answer of 7 leaves the item in place, and 6 further down deletes it.
    sink.answer = 7;
    list()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(stored("schobr_s", "ozn_stavke", "uq_idschobr", first).size(), 2);
    sink.answer = 6;
    list()->exectask(QStringLiteral("DELETE"));
    // The first item was current, so "PRIJEVOZ" goes and "CARINJENJE" remains.
    EXPECT_EQ(stored("schobr_s", "ozn_stavke", "uq_idschobr", first), QStringList({"CARINJENJE"}));
    EXPECT_EQ(rows(list()), 1);
    EXPECT_TRUE(data()->lupdated());
    // Unlike saving an item, deleting one leaves the scheme row alone: "PRVA-A" is still only on
    // the form.
    EXPECT_EQ(stored("schobr_z", "ozn_scheme"), QStringList({"PRVA", "DRUGA"})) << "the scheme is not saved by it";
    list()->exectask(QStringLiteral("EXIT"));
    // Throws the unsaved "PRVA-A" away, so that the scheme is deleted from an unedited state.
    data()->exectask(QStringLiteral("REVERT"));
    EXPECT_EQ(current("SCHOBR_Z", "ozn_scheme"), "PRVA");

    // the scheme with its items, after the question
    sink.clear();
    browse()->exectask(QStringLiteral("DELETE"));
    EXPECT_EQ(sink.texts(), QStringList({"Želite obrisati podatak ?"}));
    EXPECT_EQ(stored("schobr_z", "ozn_scheme"), QStringList({"DRUGA"}));
    EXPECT_TRUE(stored("schobr_s", "ozn_stavke", "uq_idschobr", first).isEmpty());
    // The other scheme's item has the same service, so its survival shows that the delete goes by
    // the scheme's id.
    EXPECT_EQ(stored("schobr_s", "ozn_stavke", "uq_idschobr", second), QStringList({"PRIJEVOZ"}));
}

TEST_F(SchobrTest, TheSchemeBoxOfAShipmentPicksFromIt)
{
    addScheme(tdb.db(), "ZRAK-UVOZ");
    addScheme(tdb.db(), "CESTA-UVOZ");
    QString error;
    // A plain code list over the shipments stands in for the shipment form; the scheme box is all
    // that is needed from it.
    const auto d = framework::CodeListDescriptor::parse(
        R"({"form": "probapos", "table": "pojpos_z", "caption": "Pošiljke",
            "boxes": [{"field": "id_pojpos"}, {"field": "id_schobr"}]})",
        &error);
    ASSERT_TRUE(d) << error.toStdString();
    host = new framework::CodeListFormSet(*d);
    ASSERT_TRUE(host->Init());
    // A new row gives the chosen mark a record to be written into.
    host->frmBrowse()->exectask(QStringLiteral("NEW"));
    xtxtbase* scheme = host->box(QStringLiteral("id_schobr"));
    ASSERT_NE(scheme, nullptr);

    // F5: the schemes open for a choice; the one taken comes back into the box
    scheme->setFocus();
    scheme->openlookup();
    // The cast gives null for any other form set, so it checks which one the lookup opened.
    auto* picker = qobject_cast<schobr*>(scheme->picker());
    ASSERT_NE(picker, nullptr) << "the lookup row SCH_OBR opens the scheme form set";
    // The picker takes the place that open() fills in the other tests.
    fs = picker;
    EXPECT_TRUE(picker->frmBrowse()->visible());
    // The last row is chosen, since a picker that always gave back the first one would otherwise
    // pass.
    picker->movelast();
    picker->frmBrowse()->exectask(QStringLiteral("RETRESULT"));
    EXPECT_EQ(scheme->value().text().trimmed(), "CESTA-UVOZ");
    // The mark has to reach the host's record as well as the box, or it would be missing when the
    // shipment is saved.
    EXPECT_EQ(host->datasession()->cursor(u"pojpos_z")->value(u"id_schobr").text().trimmed(), "CESTA-UVOZ");
}
