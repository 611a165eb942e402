#pragma once
// A member of the invoice family as a row of data: its kind and form, caption and
// sign, tables and aliases, the print forms of its list, the defaults of a new
// header, the boxes of the header form and its pages and of the item form, the
// shipment picked into it, and which of the family's checks and tasks it has.
// InvoiceFormSet builds a form set from a row.

#include "invoices/DocumentLayout.h"

#include <QColor>
#include <QStringList>
#include <optional>

namespace platform {
class DataSession;
class Record;
}

namespace invoices {

class PickedShipmentCopy;
class RuleBoxes;

struct InvoiceVariant {
    QString kind;        // item_id of its headers and citem_id of the form set
    QString form;        // the name the dashboard opens it by
    QString caption;
    int sign = 1;        // oper_sign

    QString headerTable = QStringLiteral("faktura_z");
    QString headerAlias = QStringLiteral("FAKTURA_Z");
    QString itemTable = QStringLiteral("faktura_s");
    QString itemAlias = QStringLiteral("FAKTURA_S");
    QString goodsCursor = QStringLiteral("faktura_fakvripos");
    QStringList headerGridOmit;
    QStringList itemGridOmit;

    QString printIds;    // of the invoice list
    // the header form's task of the items and its button; none: the items are not reached
    QString itemsTask = QStringLiteral("STAVKE");
    QStringList printData;   // the print forms whose data it builds (InvoicePrintData)
    bool printByPosition = false;   // the list's print form follows the position (PrintFormList)
    QString itemBrowseCaption = QStringLiteral("Pregled stavki fakture");
    QString itemDataCaption = QStringLiteral("Unos / Ispravak  stavke");

    // a new header
    std::optional<int> paymentTerm;   // rok_plac, and the due date from it
    QString paymentCode;              // fispaycode
    bool stampsIssuer = false;        // issuerrep: the clerk's name
    bool stampsIssuerOib = false;     // issuerrepoib: the clerk's OIB
    // boxes set after the add, each through its box (its check and rule run)
    QList<std::pair<QString, QString>> newBoxes;
    bool stampsTime = false;          // doctime

    DocumentLayout header;
    DocumentLayout items;
    QString lineKind;                 // the item rules' variant (LineRules)
    const PickedShipmentCopy* pick = nullptr;
    // the rules of the header's boxes; none: the invoice's (HeaderRules)
    bool (*headerRules)(const QString& box, const platform::Record& pick, RuleBoxes& boxes) = nullptr;
    // the print data of the print forms of the list: built in the form set's session
    // for the current header (false: nothing prints), and closed
    bool (*openPrint)(platform::DataSession& s, const QString& printId, const QString& headerId) = nullptr;
    void (*closePrint)(platform::DataSession& s, const QString& printId) = nullptr;
    // the picked mark read again through the shipment provider (the shipment with its
    // header), copied by `pickDispatched` when the shipment is dispatched ("IZLAZ")
    bool shipmentFromProvider = false;
    const PickedShipmentCopy* pickDispatched = nullptr;
    QString pickBox = QStringLiteral("id_pojpos");   // the box whose accepted value is picked
    bool costCentre = true;           // the cost centre derived from the mark
    // foreign currency: the rate of the invoice currency at each header save (a save
    // without a rate refused), kuna charge lines converted into it, the customer's
    // contact person, the advance text in the invoice language
    bool foreignCurrency = false;
    bool contactPerson = true;        // foreign: the customer's contact person fetched
    bool advanceByLanguage = true;    // foreign: else always the Croatian advance text
    bool domesticText = true;         // the items' tekst_dom written at the take-over
    bool printsHnbRate = true;        // the print data carry the HNB rate where the form has it
    // the mark colour on the box just checked only (else on both)
    bool markValidatedOnly = false;

    // the position compared with the shipment mark: colour of both boxes, and the
    // warning before a header save
    std::optional<QColor> markColour;
    bool positionCheck = false;
    // a posted invoice's saves and deletes are refused with the message
    bool postedProtection = true;     // none: the posted flag is never consulted
    bool statusTask = false;          // "SETSTATUS" on the list: the invoice status dialog

    static const QList<InvoiceVariant>& variants();
    // The row of a kind or a form name (blanks and letter case ignored); nullptr for none.
    static const InvoiceVariant* find(const QString& kindOrForm);
};

} // namespace invoices
