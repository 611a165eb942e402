#pragma once
// The fixed values of the ORBIKAS packet and the SAP R/3 file, in one place.

#include <QDate>
#include <QLatin1String>

namespace interchange {

struct PostingConstants {
    // Currency
    static constexpr QLatin1String KunaCode{"191"};

    // Invoice kinds that give accounting records
    static constexpr QLatin1String KindKuna{"SPEDFAKT"};
    static constexpr QLatin1String KindForeign{"SDEVFAKT"};
    static constexpr QLatin1String KindAirKuna{"AWBFAKT"};
    static constexpr QLatin1String KindAirForeign{"AWBDEVFAKT"};

    // ORBIKAS
    static constexpr QLatin1String Orbikas10{"ORBIKAS_1_0"};
    static constexpr QLatin1String Orbikas11{"ORBIKAS_1_1"};
    static constexpr QLatin1String TransferSchemeKuna{"ZOR_RACSPE"};
    static constexpr QLatin1String TransferSchemeForeign{"ZOR_RACINO"};
    static constexpr QLatin1String HeaderScheme{"PA_UKIFA"};
    static constexpr QLatin1String HeaderNumber{"1"};
    static constexpr int FirstPostingNumber = 2;
    static constexpr QLatin1String Application{"Q4"};
    static constexpr QLatin1String DocumentKind{"IF"};
    static constexpr QLatin1String KunaCurrency{"000"};
    static constexpr QLatin1String Bank{"22"};
    static constexpr QLatin1String Department{"01"};
    static constexpr QLatin1String PartnerKind{"S"};
    static constexpr QLatin1String TransferMode{"SCRIPT"};
    static constexpr QLatin1String NoVat{"NE"};
    static constexpr QLatin1String VatR1{"R1"};
    static constexpr QLatin1String VatR2{"R2"};
    static constexpr QLatin1String VatUnknown{"  "};
    static constexpr QLatin1String UnknownTaxNumber{"00000000"};
    static constexpr QLatin1String BaseAccountMark{"P"};
    // The tax account changed on this date.
    static inline const QDate TaxAccountChange{2009, 8, 1};
    static constexpr QLatin1String TaxSchemeBefore{"PO-T2200"};
    static constexpr QLatin1String TaxSchemeFrom{"PO-T2300"};
    static constexpr QLatin1String TaxPartnerBefore{"t2200"};
    static constexpr QLatin1String TaxPartnerFrom{"t2300"};

    // SAP R/3
    static constexpr QLatin1String SapR3{"SAP_R_3"};
    static constexpr QLatin1String CompanyCode{"1680"};
    static constexpr QLatin1String DocumentType{"VB"};
    static constexpr QLatin1String CustomerPostingKey{"01"};
    static constexpr QLatin1String LinePostingKey{"50"};
    static constexpr QLatin1String HeaderTaxCode{"**"};
    static constexpr QLatin1String PaymentTermMark{"PL"};
    // Payment terms in days that SAP knows as "PL" and two digits.
    static constexpr int PaymentTerms[] = {0,  5,  7,  8,  9,  10, 14, 15, 20, 21, 23, 25,
                                           28, 30, 35, 40, 45, 50, 51, 60, 70, 75, 90};
    // From this date the assignment comes from the third "-" part of the position.
    static inline const QDate AssignmentChange{2013, 1, 1};
    static constexpr int DRecordLength = 255;
    static constexpr int PRecordLength = 230;
};

} // namespace interchange
