// The browse grid: columns and captions from the table, ordering by a header, the
// rows read page by page, the current row and the record pointer following each
// other, the child tables following the row and the columns' profile settings.

#include "tests/framework/FormSetFixture.h"

#include "framework/session/UserProfile.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/grid/xhdrstd.h"
#include "framework/lookup/xfrmsetdatalookup.h"

using namespace framework;
using platform::Value;

namespace {

// The three fields cover the ways of ordering: kod has a tag on the bare field, naziv one on an
// expression over the field, and iznos none. Only the first can be ordered by its header.
const char* GrdJson = R"J({
  "name": "grd",
  "fields": [
    {"name": "kod", "type": "C", "width": 3, "caption": "Šifra"},
    {"name": "naziv", "type": "C", "width": 40, "caption": ""},
    {"name": "iznos", "type": "N", "width": 12, "decimals": 2, "caption": "Iznos"}
  ],
  "tags": [{"name": "unaz", "key": "UPPER(naziv)"}, {"name": "kod", "key": "kod"}]
})J";

class BrowseGridTest : public ::testing::Test {
protected:
    // The test database is built from the table definition before the body runs, so the context
    // receives a database that already has grd.
    BrowseGridTest() : tdb({QString::fromUtf8(GrdJson)})
    {
        FrameworkContext::instance().setDatabase(&tdb.db());
        FrameworkContext::instance().setSink(&sink);
    }
    // Runs before the members are destroyed, so the context does not keep pointers to a database
    // or sink that is about to go.
    ~BrowseGridTest() override
    {
        FrameworkContext::instance().setProfileStore(nullptr);
        FrameworkContext::instance().setSink(nullptr);
        FrameworkContext::instance().setDatabase(nullptr);
    }

    // Rows kod "K<n>" in reverse order of naziv, so that record order, tag "kod" and
    // tag "unaz" all differ.
    void seed(int rows)
    {
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("grd"), QStringLiteral("grd"));
        platform::Cursor& c = *s.cursor(u"grd");
        c.setBufferMode(5);
        ASSERT_TRUE(s.begin());
        // For five rows kod runs 000, 007, 014, 021, 028 while naziv runs down from "naziv 00005"
        // to "naziv 00001". As kod is taken modulo 1000, its values repeat once there are more
        // than 1000 rows; with 5000 each occurs five times.
        for (int i = 0; i < rows; ++i) {
            c.append();
            c.setValue(u"kod", QStringLiteral("%1").arg((i * 7) % 1000, 3, 10, QLatin1Char('0')));
            c.setValue(u"naziv", QStringLiteral("naziv %1").arg(rows - i, 5, 10, QLatin1Char('0')));
            c.setValue(u"iznos", Value(i));
        }
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
        ASSERT_TRUE(s.commitTransaction());
    }

    // A stand-alone form "frmgrd" with its own session and grid "grdbrowse" over grd.
    struct Screen {
        // Owns the rest: the grid is a child of the form and the cursor belongs to the form's
        // session, so both plain pointers are valid only while this form lives.
        std::unique_ptr<xfrmstd> form;
        xgrdstd* grid = nullptr;
        platform::Cursor* cursor = nullptr;
    };
    // Init() comes last, when the cursor is open and the grid has its record source, name and
    // size. The object names matter as well: together they make the profile key, as in
    // "frmgrd.grdbrowse.column1".
    Screen open()
    {
        Screen sc;
        sc.form = std::make_unique<xfrmstd>();
        sc.form->setObjectName(QStringLiteral("frmgrd"));
        sc.form->useprivatesession();
        platform::DataSession* s = sc.form->datasession();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a Screen.
        EXPECT_TRUE(s->use(QStringLiteral("grd"), QStringLiteral("grd")));
        sc.cursor = s->cursor(u"grd");
        sc.grid = new xgrdstd(sc.form.get());
        sc.grid->setObjectName(QStringLiteral("grdbrowse"));
        sc.grid->recordsource = QStringLiteral("grd");
        sc.grid->resize(400, 300);
        sc.grid->Init();
        return sc;
    }

    testsupport::TestDatabase tdb;
    MessageSink sink;
};

TEST_F(BrowseGridTest, ColumnsFromTheTableAndOrderByHeader)
{
    seed(5);
    Screen sc = open();
    xgrdstd& g = *sc.grid;
    ASSERT_EQ(g.columns().size(), 3);
    struct Expect { const char* name; const char* caption; int chars; };
    const Expect expect[] = {{"column1", "Šifra", 3}, {"column2", "naziv", 40}, {"column3", "Iznos", 12}};
    // The same measure as the grid's: the width of a zero, but at least 7 pixels. At 7 the field
    // kod needs 3 * 7 + 12 = 33 pixels and naziv 292, unless the caption is wider.
    const int digit = std::max(g.fontMetrics().horizontalAdvance(QLatin1Char('0')), 7);
    for (int i = 0; i < 3; ++i) {
        xclmnstd* c = g.column(i);
        EXPECT_EQ(c->objectName(), QString::fromUtf8(expect[i].name));
        EXPECT_EQ(c->hdr()->objectName(), QStringLiteral("hdr"));
        EXPECT_EQ(g.gridmodel()->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(expect[i].caption));
        // the field's width in characters, and never narrower than the caption
        EXPECT_EQ(g.columnWidth(i), std::max(expect[i].chars * digit + 12, g.captionwidth(QString::fromUtf8(expect[i].caption))));
        EXPECT_TRUE(c->readonly);
        EXPECT_FALSE(g.gridmodel()->flags(g.gridmodel()->index(0, i)) & Qt::ItemIsEditable);
        // numbers at the right of their cells, texts as the view puts them
        const QVariant align = g.gridmodel()->data(g.gridmodel()->index(0, i), Qt::TextAlignmentRole);
        // The role may give no value at all, which leaves the placing to the view, so validity is
        // tested before the flag. Only index 2, the numeric iznos, is expected at the right.
        EXPECT_EQ(align.isValid() && (align.toInt() & Qt::AlignRight), i == 2) << expect[i].name;
    }
    EXPECT_EQ(g.column(1)->controlsource, QStringLiteral("grd.naziv"));
    // a date and a flag as they are shown, whatever width the schema gives them
    platform::FieldDef date = platform::FieldDef::make(QStringLiteral("datum"), platform::FieldType::Date);
    EXPECT_GE(g.fieldwidth(date), g.fontMetrics().horizontalAdvance(QStringLiteral("04.01.2023")) + 8);
    platform::FieldDef flag = platform::FieldDef::make(QStringLiteral("lok"), platform::FieldType::Logical);
    EXPECT_GE(g.fieldwidth(flag), g.fontMetrics().horizontalAdvance(QStringLiteral(".T.")) + 8);

    // kod has a tag of its own; naziv only one on UPPER(naziv).
    const QList<platform::TagDef>& tags = sc.cursor->def().tags;
    // Tags are numbered from 1, with 0 for none, so the position found in the list is raised by
    // one to compare with what the header's click() returns.
    const int kodTag = int(std::find_if(tags.begin(), tags.end(), [](const platform::TagDef& t) {
                           return t.name == u"kod";
                       }) - tags.begin()) + 1;
    EXPECT_EQ(g.column(0)->hdr()->click(), kodTag);
    EXPECT_EQ(sc.cursor->order(), QStringLiteral("kod"));
    EXPECT_EQ(g.gridmodel()->data(g.gridmodel()->index(0, 0)).toString(), QStringLiteral("000"));
    EXPECT_EQ(g.gridmodel()->data(g.gridmodel()->index(1, 0)).toString(), QStringLiteral("007"));
    // Sends the signal of a real click on the header of naziv. Its tag is on UPPER(naziv) and not
    // on the field, so it does not count and the order by kod set before is dropped.
    Q_EMIT g.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(sc.cursor->order(), QString());
    EXPECT_EQ(g.column(2)->hdr()->settag(), 0);
}

TEST_F(BrowseGridTest, LazyRowsAndCurrentRowFollowTheCursor)
{
    seed(5000);
    Screen sc = open();
    xgrdstd& g = *sc.grid;
    CursorTableModel& m = *g.gridmodel();
    // Opening reads one page and counts the rows.
    EXPECT_EQ(m.pagesRead(), 1);
    EXPECT_EQ(m.heldRows(), CursorTableModel::PageSize);
    EXPECT_EQ(m.total(), 5000);
    EXPECT_TRUE(m.countExact());
    EXPECT_EQ(g.currentrow(), 0);

    // Scrolling a little reads the next page.
    m.hold(60, 100);
    EXPECT_EQ(m.pagesRead(), 2);
    EXPECT_GE(m.heldRows(), 100);

    // A row made current moves the cursor; the cursor's row is kept between pages.
    ASSERT_TRUE(g.setcurrentrow(70));
    const qint64 r70 = m.recnoAt(70);
    EXPECT_EQ(sc.cursor->recno(), r70);
    EXPECT_EQ(g.nRecNo, r70);
    // Reading further pages uses the same cursor that holds the current record. The check below
    // makes sure it is put back, as the form would otherwise show another row after mere
    // scrolling.
    m.hold(400, 450);
    EXPECT_EQ(sc.cursor->recno(), r70);

    // A move elsewhere brings the grid's row along, reading the pages up to it.
    ASSERT_TRUE(sc.cursor->goTop());
    ASSERT_TRUE(sc.cursor->skip(420));
    const qint64 r420 = sc.cursor->recno();
    g.syncrow();
    EXPECT_EQ(g.currentrow(), 420);
    EXPECT_EQ(m.recnoAt(420), r420);
    EXPECT_EQ(sc.cursor->recno(), r420);
    // The model may exceed its limit by one further page, but it must not keep everything it has
    // read.
    EXPECT_LE(m.heldRows(), CursorTableModel::MaxRows + CursorTableModel::NextPage);

    // Ordering by a header reads from the top again and keeps the record current.
    g.column(0)->hdr()->click();
    EXPECT_EQ(sc.cursor->recno(), r420);
    EXPECT_EQ(m.recnoAt(g.currentrow()), r420);
}

TEST_F(BrowseGridTest, ColumnWidthsKeptInTheProfile)
{
    seed(3);
    UserProfile profile(tdb.db(), &sink);
    profile.setProfileId(QStringLiteral("SPED"));
    ASSERT_TRUE(profile.LoadProfile());
    // Installed before the grid is opened, since the grid reads its saved widths on opening and
    // writes them on release.
    FrameworkContext::instance().setProfileStore(&profile);
    {
        Screen sc = open();
        sc.grid->setColumnWidth(0, 55);
        // Moves iznos to the front, which gives the order iznos, kod, naziv. Column1 is then in
        // the second place, and its saved order is 2, counted from 1.
        sc.grid->horizontalHeader()->moveSection(2, 0);
        sc.form->release();
        EXPECT_TRUE(sc.grid->isreleased());
    }
    ValueArray rows;
    ASSERT_EQ(profile.getsettings(QStringLiteral("frmgrd.grdbrowse.column1"), &rows), 2);
    EXPECT_EQ(PropertyBag::toText(rows.at(0, 0)).toUpper(), QStringLiteral("WIDTH"));
    EXPECT_EQ(PropertyBag::toInt(rows.at(0, 1)), 55);
    EXPECT_EQ(PropertyBag::toInt(rows.at(1, 1)), 2);
    EXPECT_EQ(profile.getsettings(QStringLiteral("frmgrd.grdbrowse"), &rows), 5);

    // Another workstation under the same profile changes the row of column2.
    auto other = tdb.openAnother();
    UserProfile second(*other, &sink);
    second.setProfileId(QStringLiteral("SPED"));
    ASSERT_TRUE(second.LoadProfile());
    ValueArray w(2, 2);
    w.set(0, 0, QStringLiteral("Width"));
    w.set(0, 1, Value(123));
    w.set(1, 0, QStringLiteral("ColumnOrder"));
    w.set(1, 1, Value(2));
    ASSERT_TRUE(second.putsettings(QStringLiteral("frmgrd.grdbrowse.column2"), w));

    Screen again = open();
    EXPECT_EQ(again.grid->columnWidth(0), 55);
    EXPECT_EQ(again.grid->columnWidth(1), 123);
    EXPECT_EQ(again.grid->columnWidth(2), again.grid->fieldwidth(again.cursor->def().fields[2]))
        << "none saved for a changed width: kept at its own";
    // Column1 and column2 now both have the saved order 2, so only the place of column3, saved as
    // the first, is certain and checked.
    EXPECT_EQ(again.grid->horizontalHeader()->visualIndex(2), 0);
    again.form.reset();
}

class BrowseGridFormSetTest : public formsettest::FormSetTest {};

TEST_F(BrowseGridFormSetTest, RowChangeMovesTheChildrenAndShowsCriteriaBold)
{
    seed({{QStringLiteral("A"), {QStringLiteral("a1"), QStringLiteral("a2")}},
          {QStringLiteral("B"), {QStringLiteral("b1")}}});
    auto* fs = open();
    fs->showmode = QStringLiteral("HLT");
    fs->showcriteria = QStringLiteral("HDR.BROJ = 'B'");
    auto* g = new xgrdstd(fs->frmBrowse());
    g->recordsource = QStringLiteral("HDR");
    g->Init();
    g->sethighlight();
    ASSERT_EQ(g->gridmodel()->total(), 2);
    EXPECT_EQ(g->currentrow(), 0);

    // Making a row current has to do three things: move the cursor to B, note its record number in
    // the grid, and bring the items of B into STAVKA.
    ASSERT_TRUE(g->setcurrentrow(1));
    EXPECT_EQ(text(fs->hdr(), u"broj"), QStringLiteral("B"));
    EXPECT_EQ(g->nRecNo, fs->hdr().recno());
    EXPECT_EQ(walk(fs->stavka(), u"opis"), QStringList{QStringLiteral("b1")});

    // The form set moves the pointer without the grid, and refreshme() brings the grid's row after
    // it.
    fs->movefirst(QStringLiteral("HDR"));
    g->refreshme();
    EXPECT_EQ(g->currentrow(), 0);

    const QModelIndex a = g->gridmodel()->index(0, 1), b = g->gridmodel()->index(1, 1);
    EXPECT_FALSE(g->gridmodel()->data(a, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(g->gridmodel()->data(b, Qt::FontRole).value<QFont>().bold());
}

// A picker over HDR with the standard browse grid.
class HdrPicker : public xfrmsetdatalookup {
public:
    HdrPicker() { cdatasource = QStringLiteral("HDR"); }

protected:
    bool load() override
    {
        if (!DataFunc::DBOpenAlias(*datasession(), QStringLiteral("data!hdr"), QStringLiteral("HDR")))
            return false;
        // The order by broj gives the rows A, B, C, and the list of bold rows below is written for
        // that sequence.
        datasession()->cursor(u"HDR")->setOrder(QStringLiteral("broj"));
        return true;
    }
    void unload() override { DataFunc::DBCloseAlias(*datasession(), QStringLiteral("HDR")); }
};

TEST_F(BrowseGridFormSetTest, ALookupThatAsksForHighlightingShowsTheRowsBold)
{
    seed({{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}, {QStringLiteral("C"), {}}});
    // The three spellings must act alike: case, a trailing blank and a further letter after HLT
    // make no difference.
    for (const char* mode : {"HLT", "hlt ", "HLTX"}) {
        SCOPED_TRACE(mode);
        CtrlArray params = CtrlArray::make();
        params.fill(QStringLiteral("ShowMode"), Value(QString::fromLatin1(mode)));
        params.fill(QStringLiteral("ShowCriteria"), Value(QStringLiteral("HDR.BROJ = 'B' .OR. HDR.BROJ = 'C'")));
        auto* fs = open<HdrPicker>(&params);
        // The cast gives null if the picker built another kind of grid, so the check that follows
        // stops the test before the pointer is used.
        auto* g = qobject_cast<xgrdstd*>(fs->browsegrid());
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->gridmodel()->rowCount(), 3);
        QList<bool> bold;
        for (int r = 0; r < 3; ++r)
            bold << g->gridmodel()->data(g->gridmodel()->index(r, 1), Qt::FontRole).value<QFont>().bold();
        // The criterion holds for B or C, so A alone stays in the normal font.
        EXPECT_EQ(bold, QList<bool>({false, true, true}));
        fs->release();
        flush();
    }
}

} // namespace
