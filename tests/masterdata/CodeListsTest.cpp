// Every code list of the master data as described: opened by its dashboard name
// with its window titles, labels, kinds of boxes and browse columns; a row added,
// saved and read back by another session; deleted after the question, and only
// that row.

#include "tests/masterdata/CodeListFixture.h"

#include "framework/binding/xcbobase.h"
#include "framework/binding/xchkstd.h"
#include "framework/binding/xedtstd.h"
#include "framework/binding/xopgbase.h"
#include "framework/binding/xtxtbase.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/procs/DataFunc.h"

using framework::CodeListFormSet;
using platform::Value;

namespace {

// Drives the master-data code lists from one table of expectations: an entry names a form, what
// its windows, boxes and grid must show, and two values to type. One test takes the entries
// through opening, adding, saving and deleting; another uses just their table names and follows
// the fields' lookup properties to the picker forms; the third has two cases of its own and
// compares row with table buffering. Changes are made in the form's session and checked through a
// separate one, so a value still waiting in the form's buffer does not count as written. Form sets
// are closed and flushed before the next one opens.
struct List {
    const char* form;
    const char* title;     // of the browse form, without " - pregled"
    const char* table;
    // Compared as a whole, so order and repeats count: the partner's list has "Mjesto:" twice
    // because two boxes carry it.
    QStringList labels;
    // The length need not match the labels, since boxes can share one: "mjesta" has four labels
    // and five letters.
    const char* kinds;     // a letter a box in form order: Text, Check, Edit, Option group, Drop-down
    // Compared in column order, which may differ from the order of the boxes, and includes columns
    // such as uq_id.
    QStringList grid;      // the browse columns' fields
    // The field must hold text, as it is also seeded with "AA" before the form opens. The typed
    // value must differ from "AA" and be written just as the table stores it, because the
    // comparison is exact apart from padding.
    std::pair<const char*, const char*> key;     // typed into a new row, with ...
    // The field must belong to a text or edit box, the two kinds typeinto can fill.
    std::pair<const char*, const char*> other;   // ... a second box
};

// Splits at single spaces and keeps empty parts, so a doubled space would yield an empty name and
// fail the grid comparison. A literal continued on the next source line therefore needs exactly
// one space at the join.
QStringList fields(const char* list)
{
    return QString::fromLatin1(list).split(u' ');
}

// Both table-driven tests walk these entries in this order. A table may appear once only, because
// the first test expects exactly its own two rows there after the save.
const QList<List>& lists()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for the loops.
    static const QList<List> all = {
        {"valute", "Valute", "valuta", {"Sifra:", "Tekst:", "Imeval:", "Kom. oznaka:"}, "TTTT",
         fields("sifra tekst imeval kozn uq_id"), {"sifra", "999"}, {"imeval", "Proba"}},
        {"carine", "Carinarnice", "carine", {"Šifra:", "Naziv:", "Carinarnica:"}, "TTT",
         fields("sifra tekst carinarnic uq_id"), {"sifra", "99999"}, {"tekst", "Proba"}},
        {"paritet", "Pariteti", "parit", {"Šifra:", "Opis:"}, "TT", fields("sifra tekst uq_id"), {"sifra", "ZZZ"},
         {"tekst", "Proba"}},
        {"vrst_pro", "Vrste prijevoza", "vrst_pro", {"Šifra", "Opis"}, "TT", fields("sifra tekst uq_id"),
         {"sifra", "ZZ"}, {"tekst", "Proba"}},
        {"vozac", "Vozači", "vozac",
         {"Ime i prezime :", "Jmbg :", "Os. isprava :", "Broj OI :", "Mjesto :", "Država :", "Ulica :",
          "Prijevoznik :", "Tel 1:", "Tel 2:", "Reg. br. vozila :", "Vrsta", "Nacionalnost:", "", "Napomena :"},
         "TTTTTTTTTTTTTTCE",
         fields("vozac jmbg os_isprava broj_isprave mjesto zemlja adresa prev_id vozilo_regbr vozilo_regbr_pr "
                "vozilo_vrsta_id vozilo_drz_id lblacklist napomena tel1 tel2 uq_id"),
         {"vozac", "Proba Probić"}, {"adresa", "Ulica 1"}},
        {"drzave", "Države", "drzave", {"Šifra", "Naziv", ""}, "TTTCCC",
         fields("sifra tekst imedrz ug_slob_tr wto eu uq_id"), {"sifra", "999"}, {"imedrz", "Proba"}},
        {"jedmje", "Jedinice mjere", "jedmje", {"Šifra:", "Opis:", "Car. šif.:", "Koeficijent :", "Broj decimala :"},
         "TTTTT", fields("sifra puni_tekst car_sif koeficijen jm_br_dec uq_id"), {"sifra", "ZZ"},
         {"puni_tekst", "Proba"}},
        {"osnovice", "Osnovice", "osnovice", {"Sifra:", "Tekst:"}, "TT", fields("sifra opis uq_id"), {"sifra", "ZZ"},
         {"opis", "Proba"}},
        {"banke", "Banke", "banke", {"Šifra:", "Naziv:", "Napomena:"}, "TTE", fields("sifra tekst napomena uq_id"),
         {"sifra", "ZZ"}, {"napomena", "Proba"}},
        {"mjesta", "Mjesta", "mjesta", {"Naziv:", "Pokrajina:", "Država:", "Poštanski broj:"}, "TTTTT",
         fields("naziv pokrajina sif_drzave drzava postbr uq_id"), {"naziv", "Proba"}, {"postbr", "99999"}},
        {"distance", "Distance", "distance",
         {"Mjesto polaska:", "Država :", "Mjesto dolaska:", "Država :", "Udaljenost (km) :"}, "TTTTT",
         fields("mjesto_s sif_drz_s mjesto_d sif_drz_d dist_km uq_id"), {"mjesto_s", "Proba"},
         {"mjesto_d", "Drugo"}},
        {"language", "Jezici", "language", {"Šifra:", "Naziv:"}, "TT", fields("lang_id naziv uq_id"),
         {"lang_id", "999"}, {"naziv", "Proba"}},
        {"costcenter", "Mjesto troška", "costcenter", {"Šifra", "Naziv"}, "TT", fields("id name uq_id"),
         {"id", "ZZ"}, {"name", "Proba"}},
        {"imenik", "Imenik", "imenik",
         {"Šifra:", "OIB:", "Naziv:", "Por. br.:", "Šif. CURH:", "Djelatnost:", "Mjesto:", "Adresa:", "Mjesto:",
          "Adresa:", "Država:", "Žiro rn.:", "Partija:", "Otpremnik:", "Osoba_1:", "Tel_1:", "Fax_1:", "Osoba_2:",
          "Tel_2:", "Fax_2:", "Povl.stat::", "Šif. u rač.", ""},
         "TTTTTTTTTETTTETTTTTTTTTTTTTCCCC",
         fields("skr_naziv por_br sif_carobv naziv sjedmje sjedpb sjedpokr sjedadr dostmje dostpb dostpokr dostadr "
                "sif_drzave drzava sifdjel zirorn id_otpr partija osoba_1 osoba_2 tel_1 tel_2 fax_1 fax_2 lnasaf "
                "lotpremnik luvoznik lprev ovlpriodo oib pelucode uq_id"),
         {"skr_naziv", "PROBA"}, {"naziv", "Proba d.o.o."}},
        {"dostadr", "Adrese dostave", "dostadr",
         {"Šifra:", "Stranka:", "Naziv:", "Mjesto:", "Adresa:", "Država:", "Osoba_1:", "Tel_1:", "Fax_1:", "Osoba_2:",
          "Tel_2:", "Fax_2:"},
         "TTTTTTETTTTTTTT",
         fields("skr_naziv naziv dostmje dostpb dostpokr dostadr sif_drzave drzava osoba_1 osoba_2 tel_1 tel_2 fax_1 "
                "fax_2 id_firma uq_id"),
         {"skr_naziv", "PROBA"}, {"naziv", "Skladište"}},
        {"usluge", "Usluge", "usluge",
         {"Šifra", "Tekst", "Por. ozn. :", "Osl. por.:", "Valuta:", "Mjera:", "Shema knjiženja :",
          "Iznos za fakturirati", " =", "+ (", "+", ") *", "Min.:", "Maks.:", "Tekst (strani jezici)"},
         "TTTTTTTTTTTTT",
         fields("sifra tekst por_tar cid_val sif_mje_t osn_izn min_iznos max_iznos obr_osn obr_izn obr_stopa "
                "id_porosl sch_knj uq_id"),
         {"sifra", "PROBA"}, {"tekst", "Proba"}},
        {"porezi", "Vrste poreza", "porezi", {"Sifra:", "Tekst:", "Napomena :"}, "TTE",
         fields("sifra tekst napomena uq_id"), {"sifra", "ZZ"}, {"napomena", "Bilješka"}},
        {"por_tarifa", "Porezna tarifa", "por_tarifa",
         {"Šifra:", "Porez:", "Stopa", "Iznos", "Osnovica", "Napomena :"}, "TTTTTE",
         fields("sifra sifra_por stopa iznos obr_osn napomena uq_id"), {"sifra", "ZZ"}, {"napomena", "Bilješka"}},
        {"osl_dav", "Oslobođenja od davanja", "osl_dav",
         {"Šifra:", "Naziv:", "CURH šifra:", "Napomena:", "Prikaz u knjizi izdanih računa:", "Oslobođenja :"},
         "TTTEO", fields("sifra tekst car_sif napomena knjfaktpoz uq_id"), {"sifra", "ZZ"}, {"tekst", "Proba"}},
        {"sch_knj", "Sheme knjiženja dokumenata", "sch_knj",
         {"Šifra:", "Područje primjene:", "Vrsta iznosa:", "Konto:", "D/P:", "Vrsta iznosa:", "Konto:", "D/P:",
          "Vrsta iznosa:", "Konto:", "D/P:"},
         "TDDTDDTDDTD",
         fields("uq_id id_scheme sch_scope izn_tip1 izn_tip2 izn_tip3 izn_konto1 izn_konto2 izn_konto3 izn_dp1 "
                "izn_dp2 izn_dp3"),
         {"id_scheme", "ZZ"}, {"izn_konto1", "1234567"}},
    };
    return all;
}

// Turns a control into its letter for the kinds string by testing the framework's base classes, so
// a box derived from one of them gets the same letter.
QChar kindOf(QWidget* w)
{
    if (qobject_cast<framework::xtxtbase*>(w))
        return u'T';
    if (qobject_cast<framework::xchkstd*>(w))
        return u'C';
    if (qobject_cast<framework::xedtstd*>(w))
        return u'E';
    if (qobject_cast<framework::xopgbase*>(w))
        return u'O';
    if (qobject_cast<framework::xcbobase*>(w))
        return u'D';
    // Also reached for a null control, as qobject_cast then gives null. No entry contains '?', so
    // a missing or unknown box shows up as a mismatch at its position, for example "T?" against
    // "TT".
    return u'?';
}

// Types through the box's own typetext instead of setting the cursor, so the form takes part in
// the change. The text is read as UTF-8, which the Croatian letters need.
void typeinto(CodeListFormSet* fs, const char* field, const char* text)
{
    // A missing control comes back null, passes both casts and ends in the recorded failure;
    // ADD_FAILURE does not stop the test.
    QWidget* w = fs->control(QString::fromLatin1(field));
    if (auto* t = qobject_cast<framework::xtxtbase*>(w))
        t->typetext(QString::fromUtf8(text));
    else if (auto* e = qobject_cast<framework::xedtstd*>(w))
        e->typetext(QString::fromUtf8(text));
    else
        ADD_FAILURE() << "no text box for " << field;
}

// GoogleTest builds a new fixture for each test, so the database, the recorded messages and the
// opened form sets start afresh. Within one test they are shared by all passes of the loop.
class CodeListsTest : public mdtest::CodeListTest {};

// The steps for one list build on each other: the seeded row is there before the form opens, the
// new row is saved while current, and the delete then acts on that current row. The seeded "AA"
// stays behind in each table.
TEST_F(CodeListsTest, EveryListAsDescribed)
{
    // Collects the names visited, so that the check at the end notices an entry dropped from the
    // table.
    QStringList forms;
    for (const List& l : lists()) {
        // Adds the form's name to failure messages, which would otherwise point at the same line
        // for all lists.
        SCOPED_TRACE(l.form);
        forms << QString::fromLatin1(l.form);
        // Only the key is given a value. The row must survive the later delete, which shows that
        // no more than the current row goes.
        mdtest::addRow(tdb.db(), l.table, {{l.key.first, Value(QStringLiteral("AA"))}});
        auto* fs = open(QString::fromLatin1(l.form));
        // Null also when the form set is not a CodeListFormSet. The assertion leaves the whole
        // test, so later lists are not visited; the fixture's destructor releases what was opened.
        ASSERT_NE(fs, nullptr);
        const QString title = QString::fromUtf8(l.title);
        EXPECT_EQ(fs->frmBrowse()->caption(), title + QStringLiteral(" - pregled"));
        EXPECT_EQ(fs->frmData()->caption(), title + QStringLiteral(" - unos/izmjena"));
        EXPECT_EQ(fs->table(), QString::fromLatin1(l.table));
        EXPECT_TRUE(fs->frmBrowse()->visible());
        EXPECT_FALSE(fs->frmData()->visible());
        EXPECT_EQ(fs->labels(), l.labels);
        QString kinds;
        // Follows the descriptor's box order and not the order of child widgets, since the kinds
        // strings are written in that order.
        for (const framework::CodeListDescriptor::Box& b : fs->descriptor().boxes)
            kinds += kindOf(fs->control(b.field));
        EXPECT_EQ(kinds, QString::fromLatin1(l.kinds));
        QStringList grid;
        platform::Cursor* c = fs->datasession()->cursor(fs->table());
        // A column holds the index of its field in the cursor's definition, so the name is looked
        // up there before comparing.
        for (framework::xclmnstd* col : qobject_cast<framework::xgrdstd*>(fs->browsegrid())->columns())
            grid << c->def().fields[col->field].name;
        EXPECT_EQ(grid, l.grid);
        // the delivery terms write a row as soon as another one becomes current
        EXPECT_EQ(c->bufferMode(), QByteArray(l.form) == "paritet" ? 3 : 5);

        // a new row, typed and saved, as another workstation reads it
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        EXPECT_TRUE(fs->frmData()->visible()) << "shown beside the browse form";
        EXPECT_TRUE(fs->frmBrowse()->visible());
        typeinto(fs, l.key.first, l.key.second);
        typeinto(fs, l.other.first, l.other.second);
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        // On failure the number of recorded message boxes is printed, a hint whether the save
        // brought one up.
        EXPECT_FALSE(fs->frmData()->lupdated()) << sink.entries().size();
        // The seeded row comes first in table order: for the currencies the result is "AA", "999".
        // A row still buffered in the form would be missing here.
        EXPECT_EQ(stored(l.table, l.key.first), QStringList({"AA", QString::fromUtf8(l.key.second)}));
        // Only presence is tested, because the seeded row also has a value in this field, one the
        // test never set.
        EXPECT_TRUE(stored(l.table, l.other.first).contains(QString::fromUtf8(l.other.second)));

        // deleted after the question: the new row only
        sink.clear();
        // The fixture's sink answers yes, so the delete goes through without a user.
        fs->frmBrowse()->exectask(QStringLiteral("DELETE"));
        // Must stop the test on failure, as the next lines read the first entry.
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_EQ(sink.entries()[0].text, QString::fromUtf8(framework::FormTaskDispatcher::DeleteQuestion));
        // Pins the wording itself; the comparison with the constant alone would still pass if the
        // constant were changed.
        EXPECT_EQ(sink.entries()[0].text, QStringLiteral("Želite obrisati podatak ?"));
        EXPECT_EQ(stored(l.table, l.key.first), QStringList({"AA"}));
        fs->frmBrowse()->exectask(QStringLiteral("EXIT"));
        // No event loop runs here, so deferred deletions have to be delivered by hand before the
        // next list opens.
        flush();
    }
    // every list of the navigator's folders that this layer keeps
    for (const char* name : {"imenik", "dostadr", "valute", "carine", "paritet", "vrst_pro", "vozac", "drzave", "jedmje",
                             "osnovice", "banke", "mjesta", "distance", "language", "costcenter", "usluge", "porezi",
                             "por_tarifa", "osl_dav", "sch_knj"})
        EXPECT_TRUE(forms.contains(QString::fromLatin1(name))) << name;
}

// Every box of these lists whose field names a lookup finds it: a row of the lookup
// table naming a registered code list, the template it names, and the field it
// returns in the picker's table.
TEST_F(CodeListsTest, EveryLookupOfTheListsBoxesIsThere)
{
    // This list and the next are read from the same table in the same order, so one index fits
    // both: the position of a lookup_id gives its form name.
    const QStringList lookups = stored("lookup", "lookup_id");
    const QStringList forms = stored("lookup", "formsetname");
    const QStringList templates = stored("looktmpl", "templatename");
    platform::DataSession s(tdb.db());
    int checked = 0;
    for (const List& l : lists()) {
        const auto def = tdb.db().table(QString::fromLatin1(l.table));
        ASSERT_TRUE(def) << l.table;
        // Opened under its own name, which is also the prefix of the field names asked for below,
        // as in "parit.sifra".
        ASSERT_TRUE(s.use(def->name, def->name));
        for (const platform::FieldDef& f : def->fields) {
            framework::ValueArray rows;
            // Fills rows with the field's properties, name in column 0 and value in column 1. With
            // a count of zero or less the loop does not run and the field is skipped as having no
            // lookup.
            const int n = framework::DataFunc::DBGetFldProp(s, def->name + u'.' + f.name, &rows);
            QHash<QString, QString> set;
            // Names are lower-cased so the keys below match however they were written; values are
            // only trimmed. If a name occurs twice, the later value wins.
            for (int i = 0; i < n; ++i)
                set.insert(rows.at(i, 0).text().trimmed().toLower(), rows.at(i, 1).text().trimmed());
            const QString id = set.value(QStringLiteral("lookup_id"));
            if (id.isEmpty())
                continue;
            SCOPED_TRACE((def->name + u'.' + f.name + u' ' + id).toStdString());
            ++checked;
            // The match is exact, including case. A missing id gives -1, which must not reach
            // forms[at], hence the assertion.
            const qsizetype at = lookups.indexOf(id);
            ASSERT_GE(at, 0) << "a row in the lookup table";
            EXPECT_TRUE(framework::FormSetRegistry::instance().contains(forms[at]));
            const QString tmpl = set.value(QStringLiteral("lookup_template"));
            // A template is optional, but one that is named must exist.
            EXPECT_TRUE(tmpl.isEmpty() || templates.contains(tmpl)) << tmpl.toStdString();
            EXPECT_EQ(set.value(QStringLiteral("lookup_retmode")), QStringLiteral("RC")) << "the whole row comes back";
            auto* picker = open(forms[at]);
            ASSERT_NE(picker, nullptr);
            // The field is looked for in the picker's table, not in the table of the box, because
            // the value is taken from the picked row.
            EXPECT_NE(picker->datasession()->cursor(picker->table())->def().field(set.value(QStringLiteral("lookup_retfld"))),
                      nullptr);
            // Several fields may name the same picker, so each one is closed before the next is
            // opened.
            picker->release();
            flush();
        }
    }
    // Fields without a lookup are skipped silently, so without this floor the test would pass even
    // if no lookup properties were found at all.
    EXPECT_GE(checked, 15);
}

// The delivery terms under row buffering, the currencies under table buffering:
// what another workstation sees after a change and a move, and what the clerk
// sees when moving while the row is being edited.
TEST_F(CodeListsTest, DeliveryTermsWriteARowWhenAnotherBecomesCurrent)
{
    struct Case {
        const char* form;
        const char* table;
        const char* field;
        // True for row buffering, where leaving a row writes it; false for table buffering, where
        // the change waits for a save.
        bool writtenOnMove;
    };
    // Both forms go through the same steps, and only the expectations after the unedited move
    // differ.
    for (const Case& k : {Case{"paritet", "parit", "tekst", true}, Case{"valute", "valuta", "imeval", false}}) {
        SCOPED_TRACE(k.form);
        mdtest::addRow(tdb.db(), k.table, {{"sifra", Value(QStringLiteral("A"))}, {k.field, Value(QStringLiteral("prvi"))}});
        mdtest::addRow(tdb.db(), k.table, {{"sifra", Value(QStringLiteral("B"))}, {k.field, Value(QStringLiteral("drugi"))}});
        auto* fs = open(QString::fromLatin1(k.form));
        ASSERT_NE(fs, nullptr);
        auto* grid = qobject_cast<framework::xgrdstd*>(fs->browsegrid());
        // This is the form's own cursor, so the test sees its current row and buffer. The
        // reference must not be used after the release at the end of the pass.
        platform::Cursor& c = *fs->datasession()->cursor(fs->table());

        // the clerk edits the first row: a move is refused while the row is edited
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        qobject_cast<framework::xtxtbase*>(fs->control(QString::fromLatin1(k.field)))->typetext(QStringLiteral("izmijenjen"));
        EXPECT_TRUE(fs->frmData()->lupdated());
        EXPECT_TRUE(fs->frmData()->caption().startsWith(u"* "));
        EXPECT_FALSE(fs->frmBrowse()->isEnabled()) << "the browse form waits for the edit";
        // Sent through the data form while it is marked as changed, which is what makes it refuse;
        // the current row must still be "A".
        fs->frmData()->exectask(QStringLiteral("MOVENEXT"));
        EXPECT_EQ(c.value(u"sifra").text().trimmed(), QStringLiteral("A"));
        EXPECT_EQ(stored(k.table, k.field), QStringList({"prvi", "drugi"})) << "nothing written by the refused move";
        // Clears the edited state, so the browse form is enabled again and the later move is not
        // refused.
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_EQ(stored(k.table, k.field), QStringList({"izmijenjen", "drugi"}));
        EXPECT_TRUE(fs->frmBrowse()->isEnabled());

        // a change of the current row and a move to the next: row buffering writes it
        // at once, table buffering keeps it for the save
        ASSERT_TRUE(grid->setcurrentrow(0));
        // Set on the cursor and not typed into a box, and the following move is expected to go
        // through, unlike the refused one above.
        ASSERT_TRUE(c.setValue(QString::fromLatin1(k.field), Value(QStringLiteral("opet"))));
        fs->movenext();
        EXPECT_EQ(c.value(u"sifra").text().trimmed(), QStringLiteral("B"));
        // For the delivery terms the other session reads "opet", "drugi"; for the currencies it
        // still reads "izmijenjen", "drugi", with "opet" waiting in the buffer.
        EXPECT_EQ(stored(k.table, k.field),
                  k.writtenOnMove ? QStringList({"opet", "drugi"}) : QStringList({"izmijenjen", "drugi"}));
        // The current row is "B" by now, so for the currencies this reports the change left behind
        // in row "A".
        EXPECT_EQ(c.hasPendingChanges(), !k.writtenOnMove);

        // the grid reading its rows is no move: a new row stays unwritten until saved
        fs->frmData()->revertform();
        // The pending "opet" has to be reverted before this, or the currencies' later save could
        // write it along with the new row.
        fs->frmBrowse()->exectask(QStringLiteral("NEW"));
        // Under row buffering a real move off the new row would write it, and the other session
        // would then find a third row.
        grid->refreshgrid();
        EXPECT_EQ(stored(k.table, "sifra"), QStringList({"A", "B"}));
        // Typed without selecting a row again, so the refresh must have left the new row current;
        // otherwise "C" would replace the key of "A" or "B".
        qobject_cast<framework::xtxtbase*>(fs->control(QStringLiteral("sifra")))->typetext(QStringLiteral("C"));
        fs->frmData()->exectask(QStringLiteral("SAVE"));
        EXPECT_EQ(stored(k.table, "sifra"), QStringList({"A", "B", "C"}));
        // Ends the pass with the form set gone, so the second case starts with no form or cursor
        // from the first.
        fs->release();
        flush();
    }
}

} // namespace
