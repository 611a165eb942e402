#pragma once
// The form set "teclist": the exchange-rate lists of the banks and the rates of the
// current list, on the header/items form set. A list is saved before its rates can
// be entered ("Tečaji"); every rate names its list; a rate whose unit is below 1 or
// whose middle rate is not above 0 is refused, since the converter divides by both.
// The currency picked for a list also gives the list its numeric code.

#include "framework/document/xfrmsetdataitems.h"

namespace masterdata {

class TeclistFormSet : public framework::xfrmsetdataitems {
    Q_OBJECT
public:
    explicit TeclistFormSet(platform::Database* db = nullptr, QObject* parent = nullptr);

    static Layout rates();

protected:
    QString rowerror(const QString& alias) override;
};

} // namespace masterdata
