#pragma once
// What the tests of the calculation sheet, the delivery note and the transport order
// stand on: the invoices' fixture (pickers, partners, services, tariffs, exemptions,
// currencies, a clerk), partners with delivery addresses, contacts and forwarders, a
// plain shipment picker under "POJPOS_ID" and a shipment of the demo's kind. A test
// opens a form set by its dashboard name and drives it by the framework's calls and
// by typing into its boxes.

#include "framework/forms/xfrmsetdatastd.h"
#include "invoices/FormRuleBoxes.h"
#include "tests/invoices/InvoiceFixture.h"

namespace invtest {

inline void prepareDocumentData(platform::Database& db)
{
    prepareInvoiceData(db);
    ensureLookup(db, "POJPOS_ID", "pojpos_pick");
    mdtest::registerPicker(R"({"form": "pojpos_pick", "table": "pojpos_z", "caption": "Pošiljke",
                               "boxes": [{"field": "id_pojpos"}, {"field": "id_uvoz"}]})");
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "dostadr", platform::Value(QStringLiteral("Savska 5")));
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "dostmje", platform::Value(QStringLiteral("Zagreb")));
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "dostpb", platform::Value(QStringLiteral("10000")));
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "osoba_1", platform::Value(QStringLiteral("Ivo Ivić")));
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "tel_1", platform::Value(QStringLiteral("01 111 222")));
    setField(db, "imenik", "skr_naziv", "SAVA-UVOZ", "id_otpr", platform::Value(QStringLiteral("DRAVA-SPED")));
    addRow(db, "imenik", {{"skr_naziv", "MARJAN-LOG"}, {"naziv", "Marjan Logistika d.d."}, {"dostadr", "Put Brodarice 6"},
                          {"dostpb", "21000"}, {"dostmje", "Split"}, {"osoba_1", "Ana Marić"}, {"tel_1", "021 333 444"}});
    // name and place only, no contact, no forwarder
    addRow(db, "imenik", {{"skr_naziv", "JADRAN-TRANS"}, {"naziv", "Jadran Trans d.o.o."}, {"dostmje", "Rijeka"}});
    addRow(db, "pojpos_z", {{"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "PJ-24-7"},
                            {"id_uvoz", "SAVA-UVOZ"}, {"id_koris", ""}, {"id_posilj", "ALPEN-HANDEL"},
                            {"brutto", dec("1234.5")}, {"id_schobr", "SCH-UVOZ"}, {"opirobe", "Strojni dijelovi"},
                            {"brkoleta", 4}, {"opikoleta", "Palete"}, {"id_parit", "FCA"}, {"lade_m", dec("2.4")}});
    addRow(db, "pojpos_z", {{"item_id", "POJPOS"}, {"oper_id", "ULAZ"}, {"id_pojpos", "PJ-24-8"}, {"id_uvoz", ""},
                            {"id_koris", "MARJAN-LOG"}, {"brutto", dec("80")}});
}

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        prepareDocumentData(tdb.db());
        clerk = std::make_unique<Clerk>(tdb.db());
    }
    ~DocumentTest() override
    {
        if (set)
            set->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clerk.reset();
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    template <class T>
    T* open(const char* name)
    {
        set = framework::FormSetRegistry::instance().open(QString::fromLatin1(name));
        EXPECT_NE(set, nullptr) << "registered under the dashboard's form name " << name;
        return qobject_cast<T*>(set.data());
    }
    framework::xfrmstd* form(const char* name) const { return set->form(QString::fromLatin1(name)); }
    framework::DataBoundControl* bound(const char* form, const char* field) const
    {
        return invoices::FormRuleBoxes::boxof(this->form(form), QString::fromLatin1(field));
    }
    // Typed into a box and left, as a clerk does.
    void type(const char* form, const char* field, const QString& text) const
    {
        auto* b = dynamic_cast<framework::xtxtbase*>(bound(form, field));
        ASSERT_NE(b, nullptr) << field;
        b->typetext(text);
        b->valid();
    }
    platform::Cursor& cursor(const char* alias) const { return *set->datasession()->cursor(QString::fromLatin1(alias)); }
    QString current(const char* alias, const char* field) const
    {
        const platform::Value v = cursor(alias).value(QString::fromLatin1(field));
        return v.isText() ? v.text().trimmed() : set->datasession()->settings().toText(v).trimmed();
    }
    int mode(const char* alias) const
    {
        return int(set->getdatasourceprop(QString::fromLatin1(alias), QStringLiteral("NDATAMANMODE")).number().toInt64());
    }
    bool navigates(const char* alias) const
    {
        return set->getdatasourceprop(QString::fromLatin1(alias), QStringLiteral("LCANNAVIGATE")).logical();
    }
    // What the database holds: a field over the rows of a table (where a field is).
    QStringList stored(const char* table, const char* field, const char* where = nullptr, const QString& is = {}) const
    {
        platform::DataSession s(tdb.db());
        const QString t = QString::fromLatin1(table);
        s.use(t, t);
        platform::Cursor& c = *s.cursor(t);
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            if (!where || c.value(QString::fromLatin1(where)).text().trimmed() == is)
                out << s.settings().toText(c.value(QString::fromLatin1(field))).trimmed();
        return out;
    }

    mutable testsupport::TestDatabase tdb;
    AnsweringSink sink;
    std::unique_ptr<Clerk> clerk;
    QPointer<framework::xfrmsetdatastd> set;
};

} // namespace invtest
