// The data-bound text box and check box with their code-list picker, and the
// search popup of a browse form.

#include "tests/framework/FormSetFixture.h"

#include "framework/forms/FormSetRegistry.h"
#include "framework/core/SearchableGrid.h"
#include "framework/binding/xchkstd.h"
#include "framework/lookup/xfrmsetdatalookup.h"
#include "framework/lookup/xfrmsrch.h"
#include "framework/binding/xtxtbase.h"

#include <QTableView>

using framework::ValueArray;
using framework::xfrmsetdatastd;
using framework::xtxtbase;
using platform::Value;

namespace formsettest {
namespace {

// The code list behind the lookups: boxes look for sifra, and naziv comes back with it. The picker
// sorts by the tag.
const char* ValutaJson = R"J({
  "name": "valuta",
  "fields": [
    {"name": "sifra", "type": "C", "width": 3},
    {"name": "naziv", "type": "C", "width": 20}
  ],
  "tags": [{"name": "sifra", "key": "sifra"}]
})J";

// A field whose comment in the schema carries the settings of every box bound to it.
const char* PartnerJson = R"J({
  "name": "partner",
  "fields": [
    {"name": "sifra", "type": "C", "width": 6},
    {"name": "valuta", "type": "C", "width": 3,
     "comment": ["; postavke okvira", "lookup_id='VALUTA'", "lookup_retfld='sifra'", "lookup_retmode='RC'",
                 "lMustBeInLookUp=.T.", "cConvertCodes='U'", "InputMask='!!!'", "StatusBarText='Valuta partnera'"]}
  ]
})J";

// Counts the pickers constructed, which tells a reused picker from a fresh one. The fixture sets
// it back to 0 for each test.
int pickersMade = 0;

// The picker that the registry builds under the name frmvaluta. It has nothing but its data source
// and caption, so the lookups in these tests run on the behaviour of the base class.
class ValutaLookup : public framework::xfrmsetdatalookup {
public:
    ValutaLookup()
    {
        ++pickersMade;
        cdatasource = QStringLiteral("VALUTA");
        caption = QStringLiteral("Valute");
    }

protected:
    bool load() override
    {
        if (!framework::DataFunc::DBOpenAlias(*datasession(), QStringLiteral("data!valuta"), QStringLiteral("VALUTA")))
            return false;
        datasession()->cursor(u"VALUTA")->setOrder(QStringLiteral("sifra"));
        datasession()->cursor(u"VALUTA")->goTop();
        return true;
    }
    void unload() override { framework::DataFunc::DBCloseAlias(*datasession(), QStringLiteral("VALUTA")); }
};

// A box that records what its hooks receive.
class Box : public xtxtbase {
public:
    using xtxtbase::xtxtbase;
    // The array is kept before the answer is given, so a test can also see what a refusing hook
    // received.
    bool datavalid(ValueArray& r) override
    {
        ++checks;
        got = r;
        return validAnswer;
    }
    // A box without a rule accepts.
    bool updateruledobjects(ValueArray& r) override { return rule ? rule(r) : true; }

    QString gotValue(const QString& col) const
    {
        for (int c = 0; c < got.cols(); ++c)
            if (got.at(0, c).text() == col)
                return got.at(1, c).text().trimmed();
        return QStringLiteral("<none>");
    }

    int checks = 0;
    bool validAnswer = true;
    ValueArray got;
    std::function<bool(ValueArray&)> rule;
};

// The least a search popup needs of a grid: the alias and the field behind a column. Position 0 is
// broj and any other position is naziv.
class FakeGrid : public QTableView, public framework::SearchableGrid {
public:
    QString gridrecordsource() const override { return QStringLiteral("HDR"); }
    QString columnsource(int position) const override
    {
        return position == 0 ? QStringLiteral("HDR.broj") : QStringLiteral("HDR.naziv");
    }
};

// Adds the code list, the partner table and a registered picker to the base fixture, then opens
// the host form set on three headers. Each box made through box() is tracked, so the destructor
// can delete it before its form goes.
class DataBoundControlTest : public FormSetTest {
protected:
    DataBoundControlTest()
    {
        // The base class has built a database with two tables and this fixture needs four, so a
        // new one takes its place in the same member, where the base class will destroy it as
        // usual. No session may be open on the old one here.
        tdb.~TestDatabase();
        new (&tdb) testsupport::TestDatabase(
            {QString::fromUtf8(HdrJson), QString::fromUtf8(StavkaJson), QString::fromUtf8(ValutaJson),
             QString::fromUtf8(PartnerJson)});
        // The base constructor gave the context the database that was just destroyed, so the
        // pointer has to be set again before anything is opened.
        framework::FrameworkContext::instance().setDatabase(&tdb.db());
        pickersMade = 0;
        // Registered in small letters although the lookup row below says frmValuta; the tests rely
        // on the name being found all the same.
        framework::FormSetRegistry::instance().add(QStringLiteral("frmvaluta"),
                                                   [] { return new ValutaLookup; });
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("valuta"), QStringLiteral("valuta"));
        s.use(QStringLiteral("lookup"), QStringLiteral("lookup"));
        platform::Cursor& v = *s.cursor(u"valuta");
        platform::Cursor& l = *s.cursor(u"lookup");
        v.setBufferMode(5);
        l.setBufferMode(5);
        for (auto [code, name] : {std::pair{"EUR", "Euro"}, {"HRK", "Kuna"}, {"USD", "Dolar"}}) {
            v.append();
            v.setValue(u"sifra", QString::fromLatin1(code));
            v.setValue(u"naziv", QString::fromLatin1(name));
        }
        // NEPOZNATA leads to a form set that is not registered here, for the test of a lookup that
        // cannot open.
        for (auto [id, fs] : {std::pair{"VALUTA", "frmValuta"}, {"NEPOZNATA", "frmNepoznata"}}) {
            l.append();
            l.setValue(u"lookup_id", QString::fromLatin1(id));
            l.setValue(u"formsetname", QString::fromLatin1(fs));
        }
        EXPECT_TRUE(v.commit());
        EXPECT_TRUE(l.commit());
        seed({{QStringLiteral("A100"), {}}, {QStringLiteral("B200"), {}}, {QStringLiteral("B300"), {}}});
        host = open();
    }
    // Deleting a box closes its picker, and flush() completes that while the picker is still
    // registered and the host form set still exists; the base destructor releases the form sets
    // afterwards. Boxes a test has deleted itself read as null.
    ~DataBoundControlTest() override
    {
        for (QPointer<Box>& b : boxes)
            delete b.data();
        flush();
        framework::FormSetRegistry::instance().remove(QStringLiteral("frmvaluta"));
    }

    // Hands Init() a string even when ini is empty, which shuts out settings from comments. Tests
    // of those comments therefore create their Box directly.
    Box* box(const QString& ini, const QString& source = QStringLiteral("HDR.broj"))
    {
        auto* b = new Box(host->frmData());
        b->controlsource = source;
        b->Init(ini);
        boxes << b;
        return b;
    }
    static xfrmsetdatastd* pickerOf(Box* b) { return b->picker(); }

    TestFormSet* host = nullptr;
    QList<QPointer<Box>> boxes;
};

const QColor Black(0, 0, 0), Red(255, 0, 0), Blue(0, 0, 255);

// Types a value into a fresh box on HDR.broj, leaves it through valid() and compares the box, the
// field, the values handed to the hooks and the picker with the table.
TEST_F(DataBoundControlTest, CheckTable)
{
    struct Case {
        const char* name;
        QString typed;
        bool canBeEmpty, mustBeIn, autoComplete, hookAnswer;
        bool accepted;
        QString valueAfter;
        QString hookSifra;   // SIFRA column handed to the hooks; "<none>" for the empty set
        bool pickerOpened;
    };
    const QString none = QStringLiteral("<none>");
    // HR is not a whole code and is refused; with auto-complete the code that begins with it, HRK,
    // replaces it and passes. Q begins no code, so it stays Q and passes because mustBeIn is
    // false. Only an empty value that is allowed gets by without a picker; an empty one that is
    // not allowed opens it.
    const QList<Case> cases = {
        {"empty may be empty", "", true, true, false, true, true, "", none, false},
        {"empty may not be empty", "", false, false, false, true, false, "", none, true},
        {"found", "EUR", true, true, false, true, true, "EUR", "EUR", true},
        {"not found, must be in", "XYZ", true, true, false, true, false, "XYZ", none, true},
        {"not found, may be outside", "XYZ", true, false, false, true, true, "XYZ", none, true},
        {"prefix is not the code", "HR", true, true, false, true, false, "HR", none, true},
        {"prefix completed", "HR", true, true, true, true, true, "HRK", "HRK", true},
        {"auto-complete finds nothing", "Q", true, false, true, true, true, "Q", none, true},
        {"hook refuses", "EUR", true, true, false, false, false, "EUR", "EUR", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box* b = box(QStringLiteral("lookup_id='VALUTA'\nlookup_retfld='sifra'\nlookup_retmode='RC'"));
        b->lCanBeEmpty = c.canBeEmpty;
        b->lMustBeInLookUp = c.mustBeIn;
        b->lAutoComplete = c.autoComplete;
        b->validAnswer = c.hookAnswer;
        b->setFocus();
        b->typetext(c.typed);
        // Typing by itself marks the box and its form as edited and turns the text blue; the check
        // comes with valid().
        EXPECT_TRUE(b->lUpdated());
        EXPECT_EQ(b->textcolor(), Blue);
        EXPECT_TRUE(host->frmData()->lupdated());
        EXPECT_TRUE(b->valid());   // the focus always leaves
        EXPECT_EQ(b->textcolor(), c.accepted ? Black : Red);
        EXPECT_EQ(b->lUpdated(), !c.accepted);
        // A refused value is not taken back: XYZ stays in the box and in the field, and the red
        // text and lUpdated() tell that it was not accepted.
        EXPECT_EQ(b->value().text().trimmed(), c.valueAfter);
        EXPECT_EQ(host->hdr().value(u"broj").text().trimmed(), c.valueAfter);
        if (c.hookAnswer || c.accepted) {
            EXPECT_EQ(b->gotValue(QStringLiteral("SIFRA")), c.hookSifra);
        }
        EXPECT_EQ(pickerOf(b) != nullptr, c.pickerOpened);
        if (xfrmsetdatastd* p = pickerOf(b)) {
            EXPECT_FALSE(p->lvisible);   // a check's picker stays hidden
        }
        // Removes the box and its picker before the next case, so no two boxes are bound to
        // HDR.broj at once.
        delete b;
        flush();
    }
}

// A check opens the picker and a save runs scripts. Neither may leave another alias selected, or
// code that works on the selected alias would then act on the wrong table.
TEST_F(DataBoundControlTest, ALookupCheckAndASaveKeepTheSelectedAlias)
{
    platform::DataSession* s = host->datasession();
    // STAVKA is neither the alias of the box nor the master of the form set, so a selection that
    // was not put back would show.
    ASSERT_TRUE(s->select(u"STAVKA"));
    Box* b = box(QStringLiteral("lookup_id='VALUTA'\nlookup_retfld='sifra'\nlookup_retmode='RC'\nlMustBeInLookUp=.T."));
    b->typetext(QStringLiteral("EUR"));
    b->valid();
    EXPECT_EQ(b->textcolor(), Black);
    EXPECT_EQ(s->selectedAlias(), QStringLiteral("STAVKA")) << "after the check";
    // a save runs the scripts of BEFORESAVE and AFTERSAVE
    EXPECT_TRUE(host->saveform());
    EXPECT_EQ(s->selectedAlias(), QStringLiteral("STAVKA")) << "after the save";
}

// Setting code to EUR checks it, and its rule sets name to Euro. The rule of name then sets code
// to USD while the check of code is still running. Without a guard that would check code again,
// set name again and never end. As the second check is left out, code ends as USD beside the name
// Euro.
TEST_F(DataBoundControlTest, ValueSetByCodeCascadesOnceWithGuard)
{
    Box* code = box(QStringLiteral("lookup_id='VALUTA'\nlookup_retfld='sifra'\nlookup_retmode='RC'\nlMustBeInLookUp=.T."));
    Box* name = box(QString(), QStringLiteral("HDR.naziv"));
    code->rule = [&](ValueArray& r) {
        QString naziv;
        for (int c = 0; c < r.cols(); ++c)
            if (r.at(0, c).text() == u"NAZIV")
                naziv = r.at(1, c).text().trimmed();
        name->setvalue(Value(naziv));
        return true;
    };
    // the dependent box writes back into the first one while that one is checking
    name->rule = [&](ValueArray&) {
        code->setvalue(Value(QStringLiteral("USD")));
        return true;
    };
    // Set to 0 first, so the 1 found at the end must come from this cascade.
    host->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode"), Value(0));

    code->setvalue(Value(QStringLiteral("EUR")));
    EXPECT_EQ(code->checks, 1);
    EXPECT_EQ(name->checks, 1);
    EXPECT_EQ(name->value().text(), u"Euro");
    EXPECT_EQ(host->hdr().value(u"naziv").text().trimmed(), u"Euro");
    // the write-back took effect without a second check of the first box
    EXPECT_EQ(code->value().text(), u"USD");
    EXPECT_EQ(code->textcolor(), Black);
    EXPECT_EQ(name->textcolor(), Black);
    EXPECT_FALSE(code->lUpdated());
    EXPECT_TRUE(host->frmData()->lupdated());
    // A value set by code counts as an edit like typing does: the record is marked as changed and
    // navigation is off.
    EXPECT_EQ(host->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("nDataManMode")), Value(1));
    EXPECT_EQ(host->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("lCanNavigate")), Value(false));
}

// The boxes here are created without a parent or a controlsource, so what they show comes from
// their own settings and values alone.
TEST_F(DataBoundControlTest, ConversionCodesAndIniPrecedence)
{
    xtxtbase plain;
    // The entry that begins with a dot does not set lookup_id, and the entry for nepostoji does
    // not keep cConvertCodes from taking effect.
    plain.Init(QStringLiteral("cConvertCodes='UR'\n.lookup_id='X'\nnepostoji=1"));
    EXPECT_TRUE(plain.lookup_id.isEmpty());
    // U turns the letters into capitals and R moves the text to the right within its length, so ab
    // and two blanks become two blanks and AB.
    plain.setvalue(Value(QStringLiteral("ab  ")));
    EXPECT_EQ(plain.value().text(), u"  AB");
    EXPECT_EQ(plain.text(), u"  AB");
    EXPECT_FALSE(plain.lUpdated());

    xtxtbase own;
    own.comment = QStringLiteral("lookup_id='VALUTA'\nlCanBeEmpty=.F.");
    own.Init();
    EXPECT_EQ(own.lookup_id, u"VALUTA");
    EXPECT_FALSE(own.lCanBeEmpty);
    // a string passed at creation shadows the control's comment, even an empty one
    xtxtbase given;
    given.comment = own.comment;
    // An empty QString is still a given string, unlike Init() without an argument above, so
    // lCanBeEmpty keeps its default.
    given.Init(QString());
    EXPECT_TRUE(given.lookup_id.isEmpty());
    EXPECT_TRUE(given.lCanBeEmpty);

    // Lives on the stack although it has a parent: it leaves scope before the form is deleted and
    // takes itself off the parent's children.
    framework::xchkstd chk(host->frmData());
    chk.Init(QStringLiteral("caption='Aktivan'"));
    EXPECT_EQ(chk.text(), u"Aktivan");
    chk.tick(true);
    EXPECT_FALSE(chk.lUpdated()) << "a tick is checked at once";
    EXPECT_TRUE(chk.valid());
    EXPECT_FALSE(chk.lUpdated());
    EXPECT_EQ(chk.value(), Value(true));
    EXPECT_EQ(chk.textcolor(), Black);
}

// Settings come from one source and are not merged. The comment of the field is used when neither
// a creation string nor a comment of the control is given.
TEST_F(DataBoundControlTest, FieldCommentInTheDatabaseConfiguresTheBox)
{
    // Stored before PARTNER is opened, so the box has a record to show, EUR.
    addRow(QStringLiteral("partner"), u"sifra", QStringLiteral("P1"), u"valuta", QStringLiteral("EUR"));
    ASSERT_TRUE(framework::DataFunc::DBOpenAlias(*host->datasession(), QStringLiteral("data!partner"),
                                                 QStringLiteral("PARTNER")));
    ASSERT_TRUE(tdb.db().fieldProperty(u"partner", u"valuta", u"COMMENT").text().contains(u"lookup_id='VALUTA'"));

    // no string at creation and no comment of its own: the field's settings
    auto* b = new Box(host->frmData());
    boxes << b;
    b->controlsource = QStringLiteral("PARTNER.valuta");
    b->Init();
    EXPECT_EQ(b->lookup_id, u"VALUTA");
    EXPECT_EQ(b->lookup_retfld, u"sifra");
    EXPECT_TRUE(b->lMustBeInLookUp);
    EXPECT_EQ(b->inputmask, u"!!!");
    EXPECT_EQ(b->statusTip(), u"Valuta partnera");
    EXPECT_EQ(b->value().text(), u"EUR");
    // The field's code U makes it USD, which is in the list and passes. xyz is not in the list in
    // capitals either, so lMustBeInLookUp from the same comment refuses it.
    b->setvalue(Value(QStringLiteral("usd")));
    EXPECT_EQ(b->value().text(), u"USD") << "conversion codes of the field";
    EXPECT_EQ(b->textcolor(), Black);
    EXPECT_EQ(b->gotValue(QStringLiteral("NAZIV")), u"Dolar");
    b->setvalue(Value(QStringLiteral("xyz")));
    EXPECT_EQ(b->textcolor(), Red) << "must be in the lookup";

    // the control's own comment, then the creation string, shadow the field completely
    struct Case {
        const char* name;
        QString source;
        QString comment;
        // Empty optional means that no string is given and the comments apply; a QString in it,
        // even an empty one, keeps them out.
        std::optional<QString> ini;
        QString lookupId;
        QString convert;
        QString mask;
        bool mustBeIn;
    };
    // In the third case the string sets just cConvertCodes, yet lookup_id stays empty: the
    // NEPOZNATA of the comment is not mixed in, nor are the mask and the lookup of the field.
    const Case cases[] = {
        {"the field named with its database", "data!PARTNER.valuta", "", std::nullopt, "VALUTA", "U", "!!!", true},
        {"own comment", "PARTNER.valuta", "lookup_id='NEPOZNATA'", std::nullopt, "NEPOZNATA", "", "", false},
        {"creation string over the comment", "PARTNER.valuta", "lookup_id='NEPOZNATA'", QStringLiteral("cConvertCodes='D'"),
         "", "D", "", false},
        {"an empty creation string", "PARTNER.valuta", "", QString(), "", "", "", false},
        {"a field without a comment", "PARTNER.sifra", "", std::nullopt, "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* other = new Box(host->frmData());
        boxes << other;
        other->controlsource = c.source;
        other->comment = c.comment;
        other->Init(c.ini);
        EXPECT_EQ(other->lookup_id, c.lookupId);
        EXPECT_EQ(other->cConvertCodes, c.convert);
        EXPECT_EQ(other->inputmask, c.mask);
        EXPECT_EQ(other->lMustBeInLookUp, c.mustBeIn);
    }
}

// Follows one box and its picker: opened hidden by a check, used again by the next one, shown by
// openlookup(), then hidden or deleted after a result, as afterretresmode says.
TEST_F(DataBoundControlTest, HiddenPickerIsReusedShownByF5AndReturnsResults)
{
    Box* b = box(QStringLiteral("lookup_id='VALUTA'\nlookup_retfld='sifra'\nlookup_retmode='RC'\nlMustBeInLookUp=.T."));
    b->setvalue(Value(QStringLiteral("EUR")));
    // The QPointer turns null once the picker is deleted, which is how the test sees below that it
    // is gone.
    QPointer<xfrmsetdatastd> first = pickerOf(b);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->lvisible);
    b->setvalue(Value(QStringLiteral("HRK")));
    EXPECT_EQ(pickerOf(b), first.data());
    EXPECT_EQ(pickersMade, 1);

    b->openlookup();   // F5
    EXPECT_TRUE(first->lvisible);
    EXPECT_TRUE(first->frmBrowse()->visible());

    // HIDE: the result is taken, the same picker stays for later
    first->afterretresmode = QStringLiteral("HIDE");
    // These three fields tell finddata() what to look for. It moves the picker to USD, and
    // returnresult() hands that row back to the box.
    first->searchmode = QStringLiteral("FLD");
    first->searchfld = QStringLiteral("sifra");
    first->searchval = Value(QStringLiteral("USD"));
    ASSERT_TRUE(first->finddata());
    first->returnresult();
    EXPECT_EQ(b->value().text().trimmed(), u"USD");
    EXPECT_EQ(b->gotValue(QStringLiteral("NAZIV")), u"Dolar");
    EXPECT_EQ(b->nLookUpRetCnt, 1);
    EXPECT_EQ(pickerOf(b), first.data());
    EXPECT_FALSE(first->lvisible);

    // EXIT: the picker goes and the next check opens a fresh hidden one
    first->afterretresmode = QStringLiteral("EXIT");
    first->returnresult();
    // The deletion is deferred, so the picker is certain to be gone only after this call.
    flush();
    EXPECT_FALSE(first);
    EXPECT_EQ(pickerOf(b), nullptr);
    b->setvalue(Value(QStringLiteral("EUR")));
    ASSERT_NE(pickerOf(b), nullptr);
    // One picker served EUR, HRK and the returned USD; the second was made because the first had
    // exited.
    EXPECT_EQ(pickersMade, 2);
    EXPECT_EQ(b->textcolor(), Black);

    // the box's release closes its picker
    QPointer<xfrmsetdatastd> last = pickerOf(b);
    delete b;
    flush();
    EXPECT_FALSE(last);
}

TEST_F(DataBoundControlTest, FilteredAndUnregisteredLookupsRefuse)
{
    // The criteria let only EUR through. USD is in the table but outside the filtered lookup, so
    // it is refused as if it did not exist.
    Box* filtered = box(QStringLiteral("lookup_id='VALUTA'\nlookup_retfld='sifra'\nlookup_retmode='RC'\n"
                                       "lookup_showmode='FLT'\nlookup_criteria=\"SIFRA='EUR'\"\nlMustBeInLookUp=.T."));
    filtered->setvalue(Value(QStringLiteral("USD")));
    EXPECT_EQ(filtered->textcolor(), Red);
    EXPECT_TRUE(filtered->lUpdated());
    filtered->setvalue(Value(QStringLiteral("EUR")));
    EXPECT_EQ(filtered->textcolor(), Black);

    // the table names a form set that is not registered: nothing opens, the lookup accepts
    Box* unknown = box(QStringLiteral("lookup_id='NEPOZNATA'\nlookup_retfld='sifra'\nlMustBeInLookUp=.T."));
    // The filtered box has made a picker already, so the count is compared with its value before
    // this step and not with 0.
    const int made = pickersMade;
    unknown->setvalue(Value(QStringLiteral("XYZ")));
    EXPECT_EQ(pickerOf(unknown), nullptr);
    EXPECT_EQ(pickersMade, made);
    // Black although lMustBeInLookUp is on: a lookup that cannot be opened does not stop the
    // entry.
    EXPECT_EQ(unknown->textcolor(), Black);
    unknown->openlookup();
    EXPECT_EQ(pickerOf(unknown), nullptr);
}

// Each typed text moves the cursor of the host form set itself, so the result is read from HDR and
// not from the popup.
TEST_F(DataBoundControlTest, SearchPopupFindsByColumnPrefix)
{
    FakeGrid grid;
    auto* popup = new framework::xfrmsrch(&grid, host, 0);
    EXPECT_EQ(popup->caption(), u"Traženje");
    EXPECT_EQ(popup->cmode, u"PART");
    EXPECT_EQ(popup->calias, u"HDR");
    // Two codes begin with B; the first in the order of broj is found, B200.
    popup->typetext(QStringLiteral("B"));
    EXPECT_EQ(text(host->hdr(), u"broj"), u"B200");
    // B3 leaves just B300. The blank at the end is not part of what is searched for, since no code
    // has one after B3.
    popup->typetext(QStringLiteral("B3 "));
    EXPECT_EQ(text(host->hdr(), u"broj"), u"B300");
    // No header begins with Z, so search() reports that nothing was found.
    popup->typetext(QStringLiteral("Z"));
    EXPECT_FALSE(popup->search());

    // a popup over a control that is not a grid has no mode and searches nothing
    QWidget notGrid;
    framework::xfrmsrch other(&notGrid, host, 0);
    EXPECT_TRUE(other.cmode.isEmpty());
    EXPECT_FALSE(other.search());
    // The popup is closed and the pending deletions are run while the grid it was opened for still
    // exists.
    popup->closepopup();
    flush();
}

} // namespace
} // namespace formsettest
