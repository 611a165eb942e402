// Code lists as data: a descriptor built into a form set (name, caption, table,
// buffering, grid, and the boxes of every kind with their labels), descriptors that
// are refused, and every field that the program's descriptors name.

#include "tests/framework/FormSetFixture.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbase.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/lookup/CodeListFormSet.h"
#include "framework/lookup/CodeLists.h"

#include <QSet>

using namespace framework;
using platform::Value;

namespace {

// One field per case the list below needs: L and M columns whose boxes get no explicit kind, an N
// and a C column for the two kinds with options, and postbr, which has no caption to fall back on.
const char* SifJson = R"J({
  "name": "sif", "caption": "Šifre",
  "fields": [
    {"name": "kod", "type": "C", "width": 3, "caption": "Šifra"},
    {"name": "naziv", "type": "C", "width": 20, "caption": "Naziv"},
    {"name": "postbr", "type": "C", "width": 5},
    {"name": "aktivan", "type": "L", "caption": "Aktivan"},
    {"name": "napomena", "type": "M", "caption": "Napomena"},
    {"name": "vrsta", "type": "N", "width": 2, "caption": "Vrsta"},
    {"name": "nacin", "type": "C", "width": 1, "caption": "Način"}
  ]
})J";

// Boxes without a kind take it from the field's type, so aktivan (L) becomes a check box and
// napomena (M) an edit box. An option group lists bare texts and works with their position from 1;
// a dropdown lists pairs of shown text and stored value.
const char* SifList = R"J({
  "form": "sifre", "table": "sif", "caption": "Popis šifri", "datasource": "sif", "buffermode": 3,
  "gridomit": ["napomena"],
  "boxes": [
    {"field": "kod", "label": "Šifra:", "readonly": true},
    {"field": "naziv"},
    {"field": "postbr", "samerow": true},
    {"field": "aktivan"},
    {"field": "napomena", "label": ""},
    {"field": "vrsta", "kind": "optiongroup", "options": ["Prva", "Druga"]},
    {"field": "nacin", "kind": "dropdown", "options": [["Gotovina", "G"], ["Kartica", "K"]]},
    {"label": "Bilješka:"}
  ]
})J";

class CodeListFormSetTest : public formsettest::FormSetTest {
protected:
    // The base class has already built its own test database by now. It is replaced in place, so
    // the member keeps its address while its contents become the single table sif. The context
    // must then be given the new object's database, because nothing obtained from the old one may
    // be used any more.
    CodeListFormSetTest()
    {
        tdb.~TestDatabase();
        new (&tdb) testsupport::TestDatabase({QString::fromUtf8(SifJson)});
        FrameworkContext::instance().setDatabase(&tdb.db());
    }
    // The registry is a singleton that outlives the fixture, so the form name registered by the
    // test has to be taken out again for later tests.
    ~CodeListFormSetTest() override { FormSetRegistry::instance().remove(QStringLiteral("sifre")); }
};

TEST_F(CodeListFormSetTest, TheDescriptorBuildsTheFormSet)
{
    {
        // The row is written through a session of its own, closed at the end of this block. The
        // form set reads through another session, so the buffered row has to be committed before
        // it opens.
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("sif"), QStringLiteral("sif"));
        platform::Cursor& c = *s.cursor(u"sif");
        c.setBufferMode(5);
        c.append();
        c.setValue(u"kod", QStringLiteral("A1"));
        c.setValue(u"aktivan", Value(true));
        c.setValue(u"vrsta", Value(2));
        c.setValue(u"nacin", QStringLiteral("K"));
        ASSERT_TRUE(c.commit());
    }
    QString err;
    std::optional<CodeListDescriptor> d = CodeListDescriptor::parse(SifList, &err);
    ASSERT_TRUE(d) << err.toStdString();
    EXPECT_EQ(CodeLists::registerAll({*d}), 1);
    // Registered as "sifre" and opened as "Sifre": the name is found whatever its case.
    auto* fs = qobject_cast<CodeListFormSet*>(FormSetRegistry::instance().open(QStringLiteral("Sifre")));
    ASSERT_NE(fs, nullptr);
    opened << fs;

    EXPECT_EQ(fs->objectName(), QStringLiteral("sifre")) << "named by its form, not its table";
    EXPECT_EQ(fs->frmBrowse()->objectpath(), QStringLiteral("sifre.frmBrowse"));
    EXPECT_EQ(fs->caption, QStringLiteral("Popis šifri"));
    EXPECT_EQ(fs->frmData()->caption(), QStringLiteral("Popis šifri - unos/izmjena"));
    EXPECT_EQ(fs->cdatasource, QStringLiteral("sif"));
    platform::Cursor* c = fs->datasession()->cursor(u"sif");
    ASSERT_NE(c, nullptr);
    // The 3 comes from the descriptor's buffermode; the 5 used while seeding belonged to the other
    // session.
    EXPECT_EQ(c->bufferMode(), 3);

    // A column holds the index of its field in the table definition, which is turned back into a
    // name here. Seven fields less the one in gridomit leave six, in table order.
    QStringList grid;
    for (xclmnstd* col : qobject_cast<xgrdstd*>(fs->browsegrid())->columns())
        grid << c->def().fields[col->field].name;
    EXPECT_EQ(grid, QStringList({"kod", "naziv", "postbr", "aktivan", "vrsta", "nacin"}));

    // labels: given, the field's caption, none for "" and for a box beside another
    EXPECT_EQ(fs->labels(), QStringList({"Šifra:", "Naziv", "Aktivan", "", "Vrsta", "Način", "Bilješka:"}));
    // Unlike napomena, whose empty label still has an entry in labels(), postbr shares a row and
    // gets no label at all: eight boxes, seven entries.
    EXPECT_EQ(fs->frmData()->findChild<QWidget*>(QStringLiteral("lblpostbr")), nullptr);

    auto* kod = qobject_cast<xtxtbase*>(fs->control(QStringLiteral("kod")));
    ASSERT_NE(kod, nullptr);
    EXPECT_EQ(kod->controlsource, QStringLiteral("sif.kod"));
    EXPECT_TRUE(kod->isReadOnly());
    // Trimmed because kod is three characters wide and "A1" fills only two.
    EXPECT_EQ(kod->text().trimmed(), QStringLiteral("A1"));
    EXPECT_FALSE(qobject_cast<xtxtbase*>(fs->control(QStringLiteral("naziv")))->isReadOnly());
    auto* aktivan = qobject_cast<xchkstd*>(fs->control(QStringLiteral("aktivan")));
    ASSERT_NE(aktivan, nullptr);
    EXPECT_TRUE(aktivan->isChecked());
    EXPECT_NE(qobject_cast<xedtstd*>(fs->control(QStringLiteral("napomena"))), nullptr);
    auto* vrsta = qobject_cast<xopgbase*>(fs->control(QStringLiteral("vrsta")));
    ASSERT_NE(vrsta, nullptr);
    EXPECT_EQ(vrsta->options(), QStringList({"Prva", "Druga"}));
    // The stored 2 selects the second option, "Druga"; below, the stored "K" is shown as its text,
    // "Kartica".
    EXPECT_EQ(vrsta->chosen(), 2);
    auto* nacin = qobject_cast<xcbobase*>(fs->control(QStringLiteral("nacin")));
    ASSERT_NE(nacin, nullptr);
    EXPECT_EQ(nacin->currentText(), QStringLiteral("Kartica"));
    // Counting from zero, this is box 7 but row 6, since postbr stands beside naziv; the name
    // carries the 6.
    auto* unbound = fs->frmData()->findChild<xtxtbase*>(QStringLiteral("txt6"));
    ASSERT_NE(unbound, nullptr) << "a box bound to no field";
    EXPECT_TRUE(unbound->controlsource.isEmpty());

    // the table is open under its own name until the form set goes
    platform::DataSession* s = fs->datasession();
    // The session pointer is fetched before EXIT, so that fs itself need not be touched once its
    // form has been told to close.
    fs->frmBrowse()->exectask(QStringLiteral("EXIT"));
    EXPECT_EQ(s->cursor(u"sif"), nullptr);
    EXPECT_TRUE(profile.saved.contains(QStringLiteral("sifre.frmBrowse")));
}

TEST(CodeListDescriptorTest, RefusedDescriptorsSayWhy)
{
    // Each text breaks one rule, and says is only a fragment of the expected message, so the
    // wording around it may change.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {"[1]", "nije JSON objekt"},
        {R"({"table": "t"})", "\"form\" i \"table\""},
        {R"({"form": "f", "table": "t", "naslov": "x"})", "nepoznat ključ \"naslov\""},
        {R"({"form": "f", "table": "t", "buffermode": 7})", "od 1 do 5"},
        {R"({"form": "f", "table": "t", "boxes": [{"field": "a", "kind": "radio"}]})", "vrsta okvira \"radio\""},
        {R"({"form": "f", "table": "t", "boxes": [{"field": "a", "kind": "dropdown"}]})", "traži \"options\""},
        {R"({"form": "f", "table": "t", "boxes": [{"field": "a", "width": 3}]})", "ključ okvira \"width\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        QString err;
        EXPECT_FALSE(CodeListDescriptor::parse(c.json, &err)) << c.json;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << c.json << " -> " << err.toStdString();
    }
}

// Every code list the program describes names its form once and only fields its
// table has; a list over a cursor built at run time names none.
TEST(CodeListDescriptorTest, EveryFieldADescriptorNamesIsInItsTable)
{
    QString err;
    const QList<CodeListDescriptor> all = CodeListDescriptor::loadFolder(QStringLiteral(":/data/codelists"), &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(all.isEmpty());
    const platform::Catalog catalog = platform::Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    QSet<QString> forms;
    for (const CodeListDescriptor& d : all) {
        SCOPED_TRACE(d.form.toStdString());
        // Compared in lower case, since two names differing only in case would open as the same
        // form.
        EXPECT_FALSE(forms.contains(d.form.toLower())) << "named twice";
        forms.insert(d.form.toLower());
        // Fields left out of the grid are checked along with those of the boxes; a box with only a
        // label adds nothing.
        QStringList named = d.gridomit;
        if (!d.datasource.isEmpty())
            EXPECT_EQ(d.datasource.toLower(), d.table.toLower()) << "the data source is the list's table";
        for (const CodeListDescriptor::Box& b : d.boxes)
            if (!b.field.isEmpty())
                named << b.field;
        const auto table = catalog.table(d.table);
        // Without a catalog table there is nothing to look fields up in, so the list must name
        // none, and the loop moves on before table is dereferenced.
        if (!table) {
            EXPECT_TRUE(named.isEmpty()) << "a cursor's list names fields of no table";
            continue;
        }
        // The const view keeps the range loop from detaching the Qt list. EXPECT rather than
        // ASSERT reports every missing field in one run.
        for (const QString& f : std::as_const(named))
            EXPECT_NE(table->field(f), nullptr) << d.table.toStdString() << "." << f.toStdString();
    }
}

} // namespace
