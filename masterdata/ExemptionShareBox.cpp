/*
 * Remembers the first value shown from the bound field and puts it back when datavalid refuses an
 * entry. TaxRule decides what is refused and supplies the message.
 */
#include "masterdata/ExemptionShareBox.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "masterdata/TaxRule.h"

namespace masterdata {

void ExemptionShareBox::refreshme()
{
    xtxtbase::refreshme();
    // Later refreshes leave the remembered share alone.
    if (!opened_ && boundfield())
        opened_ = value();
}

bool ExemptionShareBox::datavalid(framework::ValueArray& laData)
{
    (void)laData;
    // A value that is no number passes unchecked.
    if (!value().isNumber())
        return true;
    const QString why = TaxRule::shareError(value().number());
    if (why.isEmpty())
        return true;
    if (opened_)
        takevalue(*opened_);
    framework::FrameworkContext::instance().sink()->messageBox(why, framework::MessageSink::IconExclamation);
    return false;
}

} // namespace masterdata
