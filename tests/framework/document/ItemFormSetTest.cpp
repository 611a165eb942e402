// The header/items form set over the test header and item tables: how it starts,
// the item forms following the header's row, the header task that needs a header,
// and a check of the form set's own refusing an item.

#include "framework/document/xfrmsetdataitems.h"
#include "framework/grid/xgrdstd.h"
#include "tests/framework/FormSetFixture.h"

#include <QSignalSpy>

using namespace framework;
using namespace formsettest;

namespace {

class ItemsFormSet : public xfrmsetdataitems {
public:
    // layout() has to be static: it runs to feed the base constructor, before this object's own
    // members exist.
    ItemsFormSet() : xfrmsetdataitems(layout())
    {
        // The object name is the first part of the profile keys, as in "frmitems.frmBrowse1".
        setObjectName(QStringLiteral("frmitems"));
        caption = QStringLiteral("Zaglavlja");
    }
    static Layout layout()
    {
        Layout l;
        l.header = {QStringLiteral("HDR"), QStringLiteral("hdr"), {QStringLiteral("uq_id")}, {box("broj"), box("naziv")}};
        l.items = {QStringLiteral("STAVKA"), QStringLiteral("stavka"), {QStringLiteral("uq_id"), QStringLiteral("id_parent")},
                   {box("rbr"), box("opis")}};
        // The condition and linkfield must name the same field: new items get the header's key in
        // id_parent, and the condition shows the items that carry it.
        l.condition = QStringLiteral("ID_PARENT=HDR.UQ_ID");
        l.linkfield = QStringLiteral("id_parent");
        // The name by which the header's data form is later asked to go to the items.
        l.task = QStringLiteral("STAVKE");
        l.taskcaption = QStringLiteral("Stavke");
        l.itembrowsecaption = QStringLiteral("Stavke");
        l.itemdatacaption = QStringLiteral("Stavka");
        return l;
    }
    // Empty means the item is accepted; a test sets a text just before a save to have it refused.
    QString refusal;   // what rowerror says of an item
    // The cursor is dereferenced unchecked, so hdr() and stavka() may be called only once the form
    // set is open.
    platform::Cursor& hdr() { return *datasession()->cursor(u"HDR"); }
    platform::Cursor& stavka() { return *datasession()->cursor(u"STAVKA"); }

protected:
    // An empty answer lets the row be saved. Headers always get one, so a refusal touches items
    // alone.
    QString rowerror(const QString& alias) override { return isitems(alias) ? refusal : QString(); }
};

class ItemFormSetTest : public FormSetTest {
protected:
    ItemsFormSet* openitems() { return open<ItemsFormSet>(); }
    // Names the visible forms in the order of forms(), spelled as each form is named: "frmBrowse1"
    // but "frmdata1".
    static QStringList shown(const xfrmsetdatastd* fs)
    {
        QStringList out;
        for (xfrmstd* f : fs->forms())
            if (f->visible())
                out << f->objectName();
        return out;
    }
};

} // namespace

TEST_F(ItemFormSetTest, StartsOnTheHeadersWhateverTheProfileRemembers)
{
    // Stored before opening, so the form set has the chance to read it. It asks for the items'
    // browse form to be visible, yet only the headers' form may show.
    profile.saved.insert(QStringLiteral("frmitems.frmBrowse1"), QStringLiteral("Visible=.T."));
    ItemsFormSet* fs = openitems();
    EXPECT_EQ(shown(fs), QStringList({"frmBrowse"}));
    EXPECT_EQ(fs->frmBrowse()->caption(), "Zaglavlja - pregled");
    EXPECT_EQ(fs->frmData()->caption(), "Zaglavlja - unos/izmjena");
    EXPECT_EQ(fs->itembrowse()->caption(), "Stavke");
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("PARENTALIAS")).text(), "HDR");
    ASSERT_EQ(fs->aRefIntRules.size(), 1);
    EXPECT_EQ(fs->aRefIntRules[0].flags, "MUDR");
    // The items' windows must come without a close button.
    for (xfrmstd* f : {fs->itembrowse(), fs->itemdata()})
        EXPECT_FALSE(f->subwindowflags() & Qt::WindowCloseButtonHint) << f->objectName().toStdString();
    // Qt drops a window's default title bar hints when this flag is set, so its absence means the
    // headers' window keeps the usual ones.
    EXPECT_FALSE(fs->frmBrowse()->subwindowflags() & Qt::CustomizeWindowHint);
}

TEST_F(ItemFormSetTest, TheItemsFollowTheHeadersRowAndMoves)
{
    // The three headers have two, one and no items, so the row count alone tells which header the
    // items follow.
    seed({{"A", {"a1", "a2"}}, {"B", {"b1"}}, {"C", {}}});
    ItemsFormSet* fs = openitems();
    // The same model object must stay in use through all the moves, as this pointer is not fetched
    // again.
    QAbstractItemModel* items = fs->itemgrid()->model();
    EXPECT_EQ(items->rowCount(), 2);
    auto* headers = qobject_cast<xgrdstd*>(fs->browsegrid());
    // Rows count from 0, so 1 is header B. The grid pointer is tested first, as the cast gives
    // null for another class.
    ASSERT_TRUE(headers && headers->setcurrentrow(1));
    EXPECT_EQ(text(fs->hdr(), u"broj"), "B");
    EXPECT_EQ(items->rowCount(), 1) << "a row change in the headers' grid";
    EXPECT_EQ(text(fs->stavka(), u"opis"), "b1");
    // From B to C, which has no items.
    fs->frmBrowse()->exectask(QStringLiteral("MOVENEXT"));
    EXPECT_EQ(items->rowCount(), 0) << "a move of the toolbar";
    fs->frmBrowse()->exectask(QStringLiteral("MOVEFIRST"));
    EXPECT_EQ(items->rowCount(), 2);

    // the headers read anew, the grid back on the same row: the items are not read again
    QSignalSpy resets(items, &QAbstractItemModel::modelReset);
    headers->refreshgrid();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_TRUE(headers->setcurrentrow(1));
    // One reset and not more: a row change reads the items a single time.
    EXPECT_EQ(resets.count(), 1) << "another row";
    EXPECT_EQ(items->rowCount(), 1);
}

TEST_F(ItemFormSetTest, TheHeaderTaskNeedsAHeaderAndTheItemsTheirCheck)
{
    // Nothing is seeded, so the tables are empty and EDIT opens the data form without a header
    // row.
    ItemsFormSet* fs = openitems();
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    fs->frmData()->exectask(QStringLiteral("STAVKE"));
    EXPECT_EQ(shown(fs), QStringList({"frmData"})) << "no header, no items of its own";

    // Leaves the data form, so that NEW can be given to the browse form.
    fs->frmData()->exectask(QStringLiteral("REVERT"));
    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    fs->frmData()->exectask(QStringLiteral("STAVKE"));
    ASSERT_EQ(shown(fs), QStringList({"frmBrowse1"}));
    // Going to the items has stored the new header first: its key is in the database before an
    // item can refer to it.
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("uq_id")), QStringList({text(fs->hdr(), u"uq_id")}));

    fs->itembrowse()->exectask(QStringLiteral("NEW"));
    // Set after NEW and before SAVE, so it is the save that meets the refusal.
    fs->refusal = QStringLiteral("Stavka ne valja.");
    fs->itemdata()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(fs), QStringList({"frmdata1"}));
    // value(0) gives a default entry when the list is empty, so a missing message fails the check
    // instead of reading past the end.
    EXPECT_EQ(sink.entries().value(0).text, "Stavka ne valja.");
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("NDATAMANMODE")).number(), platform::Decimal(2));
    EXPECT_TRUE(stored(QStringLiteral("stavka"), QStringLiteral("opis")).isEmpty());
    fs->refusal.clear();
    // The refused row is still the current one, so it is corrected and saved again without another
    // NEW.
    ASSERT_TRUE(fs->stavka().setValue(u"opis", QStringLiteral("prva")));
    fs->itemdata()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(shown(fs), QStringList({"frmBrowse1"}));
    // the items' grid, hidden while the item was saved, shows it as stored
    QAbstractItemModel* items = fs->itemgrid()->model();
    ASSERT_EQ(items->rowCount(), 1);
    // The cells are searched by content, so the check does not depend on the order of the grid's
    // columns; trimming removes the padding of fixed-width fields.
    QStringList cells;
    for (int c = 0; c < items->columnCount(); ++c)
        cells << items->index(0, c).data().toString().trimmed();
    EXPECT_TRUE(cells.contains(u"prva")) << cells.join(u'|').toStdString();
    // The test never sets id_parent: the form set filled it from the header's key.
    EXPECT_EQ(stored(QStringLiteral("stavka"), QStringLiteral("id_parent")), QStringList({text(fs->hdr(), u"uq_id")}));
}
