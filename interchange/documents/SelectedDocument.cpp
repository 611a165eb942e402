/*
 * Puts a listed document's kind, number and key into one line of text; arg() fills the three
 * places in one pass, so a "%1" inside a number stays as it is.
 */
#include "interchange/documents/SelectedDocument.h"

#include "framework/procs/TextUtil.h"

namespace interchange {

QString SelectedDocument::label() const
{
    using framework::TextUtil;
    return QStringLiteral("%1 %2 (ključ %3)")
        .arg(TextUtil::trimBlanks(docTypeId), TextUtil::trimBlanks(oznDok), TextUtil::trimBlanks(uqId));
}

} // namespace interchange
