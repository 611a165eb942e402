#pragma once
// What the tests of the invoice forms stand on: the configuration rows, the pickers
// of the boxes (the shipped code lists, or plain ones under the same names while no
// layer registers them), a few partners, services, tariffs, exemptions, units and
// currencies, the rate lists of HNB of 01.03.2013 (EUR 7,5) and 05.03.2013 (EUR 7,6),
// a contract "UG-1" of SAVA-UVOZ for senders from Austria that prices PRIJEVOZ at 100
// EUR, and a logged-in clerk. The fixture opens the kuna invoice form set through the
// registry and drives it by the framework's calls and by typing into its boxes.

#include "framework/binding/xtxtbase.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/xfrmstd.h"
#include "framework/session/app.h"
#include "invoices/InvoiceFormSet.h"
#include "tests/masterdata/ItemsFormSetFixture.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())

namespace invtest {

using mdtest::AnsweringSink;
using mdtest::addRow;
using mdtest::dec;

// A lookup row unless the configuration has one for the id.
inline void ensureLookup(platform::Database& db, const char* id, const char* formset)
{
    platform::DataSession s(db);
    s.use(QStringLiteral("lookup"), QStringLiteral("lookup"));
    platform::Cursor& c = *s.cursor(u"lookup");
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(u"lookup_id").text().trimmed() == QString::fromLatin1(id))
            return;
    addRow(db, "lookup", {{"lookup_id", id}, {"formsetname", formset}});
}

// One field of the rows of a table whose key field holds the key.
inline void setField(platform::Database& db, const char* table, const char* key, const char* value, const char* field,
                     const platform::Value& v)
{
    platform::DataSession s(db);
    const QString t = QString::fromLatin1(table);
    s.use(t, t);
    platform::Cursor& c = *s.cursor(t);
    c.setBufferMode(5);
    for (c.goTop(); !c.eof(); c.skip())
        if (c.value(QString::fromLatin1(key)).text().trimmed() == QString::fromLatin1(value))
            c.setValue(QString::fromLatin1(field), v);
    EXPECT_TRUE(c.commit()) << table;
}

inline QString nadOf(const char* key, const char* postcode, const char* country)
{
    return QStringLiteral("SKR_NAZIV=%1\rNAZIV=%1 d.o.o.\rSJEDPB=%2\rSIF_DRZAVE=%3")
        .arg(QString::fromLatin1(key), QString::fromLatin1(postcode), QString::fromLatin1(country));
}

// A contract in euros of SAVA-UVOZ for senders from Austria whose one tariff row
// prices PRIJEVOZ by the formula from the amount; its rows apart from every other
// contract's.
inline void addContract(platform::Database& db, const char* ozn, const char* formula, const char* amount)
{
    platform::DataSession s(db);
    for (const char* t : {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"}) {
        ASSERT_TRUE(s.use(QString::fromLatin1(t), QString::fromLatin1(t)));
        s.cursor(QString::fromLatin1(t))->setBufferMode(5);
    }
    platform::Cursor& h = *s.cursor(u"ugo_zagl");
    h.append();
    h.setValue(u"ozn_ugo", QString::fromLatin1(ozn));
    h.setValue(u"id_kupca", QStringLiteral("SAVA-UVOZ"));
    h.setValue(u"cdrzlist", QStringLiteral("040"));
    h.setValue(u"cid_val", QStringLiteral("EUR"));
    h.setValue(u"nid_val", QStringLiteral("978"));
    platform::Cursor& item = *s.cursor(u"ugo_sta");
    item.append();
    item.setValue(u"id_parent", h.value(u"uq_id"));
    const QString id = item.value(u"uq_id").text();
    platform::Cursor& val = *s.cursor(u"ugo_val");
    platform::Cursor& row = *s.cursor(u"ugo_row");
    platform::Cursor& col = *s.cursor(u"ugo_col");
    ASSERT_TRUE(masterdata::TariffMatrixBuilder::build(val, row, col, id));
    const auto childrenOf = [](platform::Cursor& c, const QString& parent) {
        c.setFilter({[parent](const platform::RowView& r) { return r.value(u"id_parent").text() == parent; }, {}, {}});
        c.goTop();
    };
    childrenOf(col, id);
    col.setValue(u"sifra", QStringLiteral("PRIJEVOZ"));
    col.setValue(u"sel_rules", QStringLiteral("#DRZ# = '040'"));
    childrenOf(val, id);
    val.setValue(u"iznos01", dec(amount));
    childrenOf(row, val.value(u"uq_id").text());
    row.setValue(u"sel_rules", QStringLiteral(".T."));
    row.setValue(u"calc_formula", QString::fromLatin1(formula));
    ASSERT_TRUE(s.begin());
    for (const char* t : {"ugo_zagl", "ugo_sta", "ugo_val", "ugo_row", "ugo_col"})
        ASSERT_TRUE(s.cursor(QString::fromLatin1(t))->commit()) << t;
    ASSERT_TRUE(s.commitTransaction());
}

// The configuration rows, the currencies and banks of the rate lists' fixture and the
// pickers of the invoice's boxes.
inline void preparePickers(platform::Database& db)
{
    mdtest::prepareRates(db);
    for (const auto& [id, formset] : {std::pair{"UVOZNIK_ID", "imenik"}, {"USLUGA_ID", "usluge"},
                                      {"POR_TARIFA", "por_tarifa"}, {"OSL_DAV", "osl_dav"}, {"JEDMJE", "jedmje"},
                                      {"CARINE", "carine"}})
        ensureLookup(db, id, formset);
    mdtest::registerPicker(R"({"form": "imenik", "table": "imenik", "caption": "Imenik",
                               "boxes": [{"field": "skr_naziv"}, {"field": "naziv"}]})");
    mdtest::registerPicker(R"({"form": "usluge", "table": "usluge", "caption": "Usluge",
                               "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
    mdtest::registerPicker(R"({"form": "por_tarifa", "table": "por_tarifa", "caption": "Porezna tarifa",
                               "boxes": [{"field": "sifra"}, {"field": "stopa"}]})");
    mdtest::registerPicker(R"({"form": "osl_dav", "table": "osl_dav", "caption": "Oslobođenja od davanja",
                               "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
    mdtest::registerPicker(R"({"form": "jedmje", "table": "jedmje", "caption": "Jedinice mjere",
                               "boxes": [{"field": "sifra"}, {"field": "puni_tekst"}]})");
    mdtest::registerPicker(R"({"form": "carine", "table": "carine", "caption": "Carinarnice",
                               "boxes": [{"field": "sifra"}, {"field": "tekst"}]})");
}

inline void prepareInvoiceData(platform::Database& db)
{
    preparePickers(db);
    for (const auto& [tekst, kozn] : {std::pair{"HRK", "kn"}, {"EUR", "EUR"}, {"USD", "USD"}})
        setField(db, "valuta", "tekst", tekst, "kozn", platform::Value(QString::fromLatin1(kozn)));

    addRow(db, "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava Uvoz d.o.o."}, {"sjedpb", "10000"},
                          {"sjedmje", "Zagreb"}, {"sif_drzave", "191"}, {"oib", "00010000001"}});
    addRow(db, "imenik", {{"skr_naziv", "ALPEN-HANDEL"}, {"naziv", "Alpen Handel GmbH"}, {"sjedpb", "8010"},
                          {"sjedmje", "Graz"}, {"sif_drzave", "040"}});
    addRow(db, "imenik", {{"skr_naziv", "DRAVA-SPED"}, {"naziv", "Drava Špedicija d.o.o."}, {"sjedpb", "31000"},
                          {"sif_drzave", "191"}});
    for (const char* unit : {"KG", "POS"})
        addRow(db, "jedmje", {{"sifra", unit}, {"puni_tekst", unit}});
    addRow(db, "porezi", {{"sifra", "PDV"}, {"tekst", "Porez na dodanu vrijednost"}});
    addRow(db, "por_tarifa", {{"sifra", "PDV25"}, {"sifra_por", "PDV"}, {"stopa", dec("25")}});
    addRow(db, "por_tarifa", {{"sifra", "PDV10"}, {"sifra_por", "PDV"}, {"stopa", dec("10")}});
    addRow(db, "osl_dav", {{"sifra", "IZVOZ"}, {"tekst", "Usluge u izvozu"},
                           {"osl_dav", "PDV       /100,00/            0,00/\r"}});
    addRow(db, "osl_dav", {{"sifra", "TROSARINA"}, {"tekst", "Oslobođenje trošarine"},
                           {"osl_dav", "TROS      /100,00/            0,00/\r"}});
    addRow(db, "usluge", {{"sifra", "PRIJEVOZ"}, {"tekst", "Prijevoz"}, {"por_tar", "PDV25"}, {"sif_mje_t", "KG"},
                          {"cid_val", "EUR"}, {"osn_izn", dec("0")}, {"sch_knj", "USL"}});
    addRow(db, "usluge", {{"sifra", "CARINJENJE"}, {"tekst", "Carinsko posredovanje"}, {"por_tar", "PDV25"},
                          {"sif_mje_t", "POS"}, {"cid_val", "HRK"}, {"osn_izn", dec("45")}});
    addRow(db, "usluge", {{"sifra", "SKLADISTE"}, {"tekst", "Skladištenje"}, {"por_tar", "PDV25"},
                          {"sif_mje_t", "POS"}, {"cid_val", "HRK"}, {"osn_izn", dec("20")}, {"id_porosl", "IZVOZ"}});
    addRow(db, "usluge", {{"sifra", "TROSARINSKO"}, {"tekst", "Trošarinsko skladište"}, {"por_tar", "PDV25"},
                          {"sif_mje_t", "POS"}, {"osn_izn", dec("80")}, {"id_porosl", "TROSARINA"}});
    addRow(db, "usluge", {{"sifra", "PAUSAL"}, {"tekst", "Paušal"}, {"por_tar", "PDV10"}, {"osn_izn", dec("30")}});
    addRow(db, "carine", {{"sifra", "01007"}, {"tekst", "Carinarnica Zagreb"}});
    const QString first = mdtest::addList(db, "HNB", "40", QDate(2013, 3, 1));
    mdtest::addRate(db, first, "978", "EUR", "7.5");
    const QString second = mdtest::addList(db, "HNB", "41", QDate(2013, 3, 5));
    mdtest::addRate(db, second, "978", "EUR", "7.6");
    addContract(db, "UG-1", "#IZNOS#", "100");
}

// A stored invoice of the kind, its uq_id.
inline QString addInvoice(platform::Database& db, const mdtest::Fields& fields, const char* kind = "SPEDFAKT")
{
    mdtest::Fields all = {{"item_id", kind}, {"oper_sign", 1}};
    all.append(fields);
    return addRow(db, "faktura_z", all);
}

// A stored item of a service taxed at 25 %.
inline QString addItem(platform::Database& db, const QString& header, const char* sifra, const char* base,
                       const char* tax, const char* total)
{
    return addRow(db, "faktura_s", {{"id_parent", header}, {"sifra", sifra}, {"por_tar", "PDV25"}, {"sifra_por", "PDV"},
                                    {"por_stopa", dec("25")}, {"sif_mje_t", "POS"}, {"iznbp", dec(base)},
                                    {"iznpor", dec(tax)}, {"iznos", dec(total)}});
}

// The logged-in clerk of the session objects.
class Clerk {
public:
    explicit Clerk(platform::Database& db)
    {
        addRow(db, "operateri", {{"oper_id", "7"}, {"loginname", "ana"}, {"ime", "Ana"}, {"prezime", "Horvat"},
                                 {"oib", "12345678903"}});
        a.cCurrentUserID = QStringLiteral("7");
        a.cCurrentUserName = QStringLiteral("Ana Horvat");
        a.user = std::make_unique<framework::UserAttr>(db, QStringLiteral("7"));
        framework::app::setCurrent(&a);
    }
    ~Clerk() { framework::app::setCurrent(nullptr); }
    framework::app a;
};

class InvoiceTest : public mdtest::ItemsFormSetTest<invoices::InvoiceFormSet> {
protected:
    InvoiceTest() : ItemsFormSetTest("spedfakt")
    {
        prepareInvoiceData(tdb.db());
        clerk = std::make_unique<Clerk>(tdb.db());
    }
    ~InvoiceTest() override
    {
        // the form set goes before the clerk it was opened by
        if (fs && !fs->isreleased())
            fs->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clerk.reset();
    }

    framework::xfrmstd* itemlist() const { return fs->itembrowse(); }
    framework::xfrmstd* item() const { return fs->itemdata(); }
    QWidget* box(const char* alias, const char* field) const
    {
        return fs->box(QString::fromLatin1(alias), QString::fromLatin1(field));
    }
    framework::DataBoundControl* bound(const char* alias, const char* field) const
    {
        return dynamic_cast<framework::DataBoundControl*>(box(alias, field));
    }
    // Typed into a box and left, as a clerk does.
    void type(const char* alias, const char* field, const QString& text) const
    {
        auto* b = qobject_cast<framework::xtxtbase*>(box(alias, field));
        ASSERT_NE(b, nullptr) << field;
        b->typetext(text);
        b->valid();
    }
    // Typed into a box that keeps the focus.
    void typeOnly(const char* alias, const char* field, const QString& text) const
    {
        auto* b = qobject_cast<framework::xtxtbase*>(box(alias, field));
        ASSERT_NE(b, nullptr) << field;
        b->typetext(text);
    }
    QString shownText(const char* alias, const char* field) const
    {
        auto* b = qobject_cast<framework::xtxtbase*>(box(alias, field));
        return b ? b->text().trimmed() : QStringLiteral("<no box>");
    }
    QString current(const char* alias, const char* field) const
    {
        const platform::Value v = cursor(alias).value(QString::fromLatin1(field));
        return v.isText() ? v.text().trimmed() : fs->datasession()->settings().toText(v).trimmed();
    }
    // The stored totals of an invoice: without tax, tax, total, paid, to pay.
    QStringList totals(const QString& invoice) const
    {
        QStringList out;
        for (const char* f : {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla"})
            out << stored("faktura_z", f, "uq_id", invoice).value(0);
        return out;
    }
    QStringList texts() const { return sink.texts(); }
    // Moves the invoice list to the invoice.
    void goTo(const QString& invoice) const
    {
        fs->movefirst();
        while (current("FAKTURA_Z", "uq_id") != invoice && !cursor("FAKTURA_Z").eof())
            fs->movenext();
        ASSERT_EQ(current("FAKTURA_Z", "uq_id"), invoice);
    }
    // The invoice's items shown: EDIT, "Stavke".
    void openItems(const QString& invoice) const
    {
        goTo(invoice);
        browse()->exectask(QStringLiteral("EDIT"));
        data()->exectask(QStringLiteral("STAVKE"));
    }
    // Answers the invoice status dialog that the action opens by a click on its box.
    void clickStatus(const std::function<void()>& action)
    {
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == u"frminvstatus" && w->isVisible()) {
                    QWidget* tick = w->findChild<QWidget*>(QStringLiteral("chkstatus"));
                    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2));
                    clicked = true;
                }
        });
        action();
        EXPECT_TRUE(clicked) << "the status dialog came";
    }

    std::unique_ptr<Clerk> clerk;
};

} // namespace invtest
