#pragma once
// What the tests of the calculation sheet, the delivery note and the transport order
// stand on: the invoices' fixture (pickers, partners, services, tariffs, exemptions,
// currencies, a clerk), partners with delivery addresses, contacts and forwarders, a
// plain shipment picker under "POJPOS_ID" and a shipment of the demo's kind. A test
// opens a form set by its dashboard name and drives it by the framework's calls and
// by typing into its boxes.

#include "invoices/FormRuleBoxes.h"
#include "tests/invoices/InvoiceFixture.h"
#include "tests/masterdata/ItemsFormSetFixture.h"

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

// A document form set opened by its dashboard name, driven by the framework's calls
// and by typing into the boxes of its member forms.
template <class FormSet>
class DocumentTest : public mdtest::ItemsFormSetTest<FormSet> {
protected:
    explicit DocumentTest(const char* name) : mdtest::ItemsFormSetTest<FormSet>(name)
    {
        prepareDocumentData(this->tdb.db());
        clerk = std::make_unique<Clerk>(this->tdb.db());
    }
    ~DocumentTest() override
    {
        // the form set goes before the clerk it was opened by
        if (this->fs && !this->fs->isreleased())
            this->fs->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clerk.reset();
    }

    framework::xfrmstd* form(const char* name) const { return this->fs->form(QString::fromLatin1(name)); }
    framework::DataBoundControl* bound(const char* form, const char* field) const
    {
        return invoices::FormRuleBoxes::boxof(this->form(form), QString::fromLatin1(field));
    }
    // Typed into a box of the form and left, as a clerk does.
    void type(const char* form, const char* field, const QString& text) const
    {
        auto* b = dynamic_cast<framework::xtxtbase*>(bound(form, field));
        ASSERT_NE(b, nullptr) << field;
        b->typetext(text);
        b->valid();
    }
    // The current row's field as the boxes show it (numbers with their decimals).
    QString current(const char* alias, const char* field) const
    {
        const platform::Value v = this->cursor(alias).value(QString::fromLatin1(field));
        return v.isText() ? v.text().trimmed() : this->fs->datasession()->settings().toText(v).trimmed();
    }

    std::unique_ptr<Clerk> clerk;
};

} // namespace invtest
