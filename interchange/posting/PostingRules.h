#pragma once
// The rules of the accounting files that each decide one value.

#include "interchange/posting/CustomerRecord.h"
#include "interchange/posting/InvoiceLine.h"
#include "interchange/posting/InvoiceRecord.h"

#include <QDate>
#include <QString>
#include <optional>

namespace interchange {

class PostingRules {
public:
    struct TaxNumber {
        QString maticni;
        QString pdvTip;
    };
    struct PaymentTerm {
        QString zahlb;
        QDate zfbdt;
    };

    // R(x): the kuna value of a line amount at the document rate, to two decimals.
    static platform::Decimal kuna(const platform::Decimal& x, const platform::Decimal& rate);
    // The ORBIKAS transfer scheme of an invoice kind; none for a kind that gives no records.
    static std::optional<QString> transferScheme(const QString& kind);
    // The scheme a line posts by: its service's when asked and there is a service,
    // else its own.
    static QString lineScheme(const InvoiceLine& line, bool fromService);
    // x_maticni and x_pdv_tip from the customer's tax number and OIB.
    static TaxNumber taxNumber(const std::optional<CustomerRecord>& customer);
    // The document number as ORBIKAS takes it, from the number in its 20-character field.
    static QString documentNumber(const QString& oznDok);
    // The position as ORBIKAS takes it.
    static QString position(const QString& pozicija);
    // The rewrite that the data id names: "x_broj_dokumenta" and "x_projekt"; any
    // other id gives the data unchanged. The format id changes nothing.
    static QString transformToCustomFormat(const QString& formatId, const QString& dataId,
                                           const QString& data);
    // SAP's ZAHLB and ZFBDT from the term in days, the date of supply and the due date.
    static PaymentTerm paymentTerm(int rokPlac, const QDate& datumDvo, const QDate& datumVal);
    // SAP's MWSKZ of a line.
    static QString taxCode(const platform::Decimal& porStopa, int bookPosition);
    // SAP's ZUONR of a line (18 characters) from the invoice's position.
    static QString assignment(const QString& pozicija, const QDate& datumDok);
    // The tax posting's scheme and partner, by the tax account of the invoice date.
    static QString taxScheme(const QDate& datumDok);
    static QString taxPartner(const QDate& datumDok);
    // The ORBIKAS currency: "000" for kuna, else the numeric code.
    static QString currencyCode(const InvoiceRecord& invoice);
};

} // namespace interchange
