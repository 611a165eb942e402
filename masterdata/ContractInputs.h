#pragma once
// The inputs and outputs of pricing a service by a customer contract, under the
// names the callers of spedugocalc use. Inputs keep their values from call to call
// until the caller sets them again; outputs hold the last call's results.

#include "platform/value/Decimal.h"

#include <QString>

namespace masterdata {

struct ContractInputs {
    // inputs
    QString cIDFirme;                    // customer (partner key) whose contract is sought
    QString cInDRZ;                      // country of the sender's seat; marker #DRZ#
    QString sif_sta;                     // service to price
    QString cInPB;                       // postcode of the sender's seat; #PB#
    platform::Decimal nInBto;            // gross weight, kg; #BTO#
    platform::Decimal nInBrKol;          // packages; #KOLETA#
    platform::Decimal nInLm;             // loading metres
    platform::Decimal nInVol;            // volume, m3
    platform::Decimal nInObrKg;          // chargeable weight entered on the document; #OBRKG#
    platform::Decimal nFakVriRobeIzn;    // goods value in the contract currency; #VRIJEDNOST#, #VR#
    QString cFakVriRobeVal;              // its currency; #VALUTA#, #VAL#
    platform::Decimal nInKolicina;       // quantity of the document line; #KOLICINA#, #KOL#
    QString cInMjera;                    // unit of the document line; #MJ#, #MJERA#
    // output of the contract search, input of pricing
    QString ozn_ugo;
    // outputs
    platform::Decimal nObrKg;            // chargeable weight of the last pricing; #KG#
    platform::Decimal nCellValue;        // amount of the last matched cell; #IZNOS#, #IZN#
    QString nid_val;                     // contract currency, numeric and letter code
    QString cid_val;
    platform::Decimal nPrice;            // the last price
};

} // namespace masterdata
