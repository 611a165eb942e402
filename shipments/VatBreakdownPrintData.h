#pragma once
// The print data of the cost and VAT breakdown ("ZBIRPTVDOK": every single
// shipment received under the header; "POJEDPTVDOK": one single shipment): the
// in-memory cursor czbirptvdok1 of the form set's session, one row per shipment
// read from pojpos_z as stored (through a work alias of its own, so that edits not
// yet saved are not printed), with the header's date and the VatBreakdown of its
// charge lines. The tax providers are made once per print run. The selected alias
// is the same afterwards.

#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class DataSession;
}

namespace shipments {

class VatBreakdownPrintData {
public:
    static inline const QString Cursor = QStringLiteral("czbirptvdok1");
    static inline const QString WorkAlias = QStringLiteral("ptvdok_pojpos");

    enum class Scope { Header, Shipment };
    // The scope of a print-form id (blank-padded, recognised by its beginning);
    // none for the ids this data does not serve.
    static std::optional<Scope> scopeOf(const QString& idObr);

    struct Request {
        Scope scope = Scope::Shipment;
        QString headerId;      // uq_id of the current header (Header)
        QString shipmentId;    // uq_id of the current single shipment (Shipment)
        QDate datum_izrade;    // of the current header
    };
    // Builds czbirptvdok1 afresh; no current header or shipment gives an empty
    // cursor. False, with the reason, when pojpos_z cannot be read.
    static bool open(platform::DataSession& session, const Request& request, QString* error = nullptr);
    // Drops czbirptvdok1 if it is open.
    static void close(platform::DataSession& session);
};

} // namespace shipments
