#pragma once
// Taking a shipment's charge lines over into an invoice, in two steps. The pick of
// the shipment gives every line its payer (by the line's party marker, from the
// shipment's parties), makes the first line's payer the customer and derives the
// cost centre from the mark; the lines then wait, bound to that invoice. Its next
// save turns the lines payable by the invoice's customer into items taxed from the
// services, tariffs and exemptions, and adds them to the totals.

#include "invoices/InvoiceTotals.h"
#include "platform/db/Record.h"
#include "shipments/ChargeLine.h"

#include <QList>
#include <optional>

namespace invoices {

class ChargeLineTransfer {
public:
    // A row of a shipment's charge lines, with the payer the pick gave it.
    struct Line {
        shipments::ChargeLine charge;
        QString payer;
    };
    // The lines waiting for the next save of the invoice whose key they carry.
    struct Pending {
        QString headerKey;
        QList<Line> lines;
    };
    // The party marker of a line and the shipment's column of the party that pays it.
    struct PayerSlot {
        const char* marker;
        const char* column;
    };
    static const QList<PayerSlot>& payerSlots();

    // The lines of a shipment's charge-line memo, each without a payer yet.
    static QList<Line> linesOf(const QString& chargeLines);
    // "168012", the first character of the mark's first "-"-separated word, then that
    // word; ten characters at most.
    static QString costCentre(const QString& mark);
    // The shipment's party that pays lines of the marker; blank for another marker.
    static QString payer(const platform::Record& shipment, const QString& marker);

    // What a pick leaves.
    struct Picked {
        // the lines pending now: the shipment's when the invoice has no stored items,
        // else those picked earlier on the same invoice; nothing when there are none
        std::optional<Pending> pending;
        // the customer's new value (the first line's payer); nothing leaves it alone
        std::optional<QString> customer;
        QString costCentre;
    };
    // First step: the shipment picked by its mark into the invoice `headerKey`. Lines
    // pending for another invoice are not this one's.
    static Picked pick(const platform::Record& shipment, const QString& mark, const QString& headerKey,
                       bool headerHasItems, const std::optional<Pending>& earlier);

    // The code lists that an item is taxed from.
    class Codes {
    public:
        struct Service {
            QString tekst;
            QString id_porosl;
            QString sch_knj;
            QString por_tar;
            // the service's texts in foreign languages
            QString ino_txt;
        };
        struct Tariff {
            QString sifra_por;
            platform::Decimal stopa;
        };
        struct Exemption {
            QString tekst;
            // the exemption's rows as its memo holds them
            QString rows;
        };
        virtual ~Codes() = default;
        virtual std::optional<Service> service(const QString& code) = 0;
        virtual std::optional<Tariff> tariff(const QString& code) = 0;
        virtual std::optional<Exemption> exemption(const QString& code) = 0;
    };

    // The texts of the items: in the invoice language, when it has one, with the
    // service's own text kept beside it where the invoice keeps both.
    struct Texts {
        QString language;
        bool domesticText = false;
    };

    // An item made from a line; its other fields keep their defaults.
    struct Item {
        QString id_parent;
        QString sifra;
        QString tekst;
        QString tekst_dom;
        QString por_tar;
        QString sifra_por;
        platform::Decimal por_stopa;
        QString id_porosl;
        QString tx_porosl;
        platform::Decimal osl_stopa;
        QString sch_knj;
        ItemAmounts amounts;

        // The fields of the item row; `tekst_dom` only where it is kept.
        platform::Record record(bool domesticText) const;
    };
    struct TakenOver {
        QList<Item> items;
        InvoiceTotals totals;
    };
    // Second step: the items of the lines payable by the customer (keys compared
    // without trailing blanks), in the lines' order, and the totals moved by them.
    static TakenOver takeOver(const Pending& pending, const QString& customer, Codes& codes, const Texts& texts,
                              const InvoiceTotals& totals);
};

} // namespace invoices
