#pragma once
// The contract price calculator. Shipments set cIDFirme, cInDRZ and sif_sta, call
// SetActiveContract (true when a contract applies; ozn_ugo, nid_val and cid_val are
// then that contract's), set the measures and call calcprice for each line of a
// scheme application; documents set ozn_ugo themselves and call calcprice alone.
// calcprice returns the price in the contract currency (0 when nothing applies) and
// keeps nObrKg, nCellValue and nPrice; inputs keep their values between calls.
// A contract's matrix is read once per calculator: make one per scheme application
// or line change. Evaluation errors of its rules go to the message sink, each text
// once per calculator. The rules are ContractPricer's.

#include "framework/messages/MessageSink.h"
#include "masterdata/ContractInputs.h"
#include "masterdata/ContractPricer.h"
#include "masterdata/NonVisualReader.h"

#include <QHash>
#include <QSet>
#include <memory>

namespace masterdata {

class spedugocalc : public ContractInputs, public NonVisualReader {
public:
    // Opens ugo_zagl, ugo_sta, ugo_val, ugo_row and ugo_col in a data session of its
    // own; errors go to `sink` (the current sink when none is given).
    explicit spedugocalc(platform::Database& db, framework::MessageSink* sink = nullptr);

    bool SetActiveContract();
    platform::Decimal calcprice();
    // Every input and output back to its initial value, except nCellValue.
    void Resetinputdata();

    static QString parseformula(const QString& text) { return ContractFormula::parseformula(text); }
    static QString convertstring(const QString& marker) { return ContractFormula::convertstring(marker); }

private:
    // The contract of that number with its matrix, read once; null when there is none.
    std::shared_ptr<const ContractMatrix> contract(const QString& ozn);
    std::shared_ptr<ContractMatrix> load(platform::Cursor& header);

    framework::MessageSink* sink_;
    QHash<QString, std::shared_ptr<const ContractMatrix>> loaded_;
    QSet<QString> reported_;
};

} // namespace masterdata
