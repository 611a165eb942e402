/*
 * Copies the active row of the provider's table into a record that callers can keep reading by
 * field name.
 */
#include "masterdata/DPImenik.h"

namespace masterdata {

DPImenik::DPImenik(platform::Database& db) : RecordProvider(db, kindOf("DPImenik"))
{
}

platform::Record DPImenik::UzmiObjekt()
{
    platform::Cursor* c = activeRecord();
    return c ? c->scatter(true) : platform::Record();
}

} // namespace masterdata
