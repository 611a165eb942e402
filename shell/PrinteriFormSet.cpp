/*
 * Feeds a code list form set from the installed printers instead of from stored rows. load creates
 * the cursor under the name that table() gives and appends one row per printer, and unload closes
 * the cursor of that same name.
 */
#include "shell/PrinteriFormSet.h"

#include "platform/report/PrinterList.h"

using platform::FieldDef;
using platform::FieldType;

namespace shell {

PrinteriFormSet::PrinteriFormSet(framework::CodeListDescriptor descriptor, platform::Database* db, QObject* parent)
    : CodeListFormSet(std::move(descriptor), db, parent)
{
}

bool PrinteriFormSet::load()
{
    platform::DataSession& s = *datasession();
    QList<FieldDef> fields{
        FieldDef::make(QStringLiteral("printername"), FieldType::Character, NameWidth),
        FieldDef::make(QStringLiteral("port"), FieldType::Character, PortWidth),
    };
    fields[0].caption = QStringLiteral("Štampač");
    fields[1].caption = QStringLiteral("Port");
    // Without the cursor there is nothing to fill, so load fails before the printers are asked
    // for.
    if (!s.createCursor(table(), fields))
        return false;
    platform::Cursor& c = *s.cursor(table());
    const QList<platform::PrinterList::Printer> printers = platform::PrinterList::installed();
    // Names and ports are cut to the field widths: a printer name of 130 characters is listed by
    // its first 128.
    for (const platform::PrinterList::Printer& p : printers) {
        c.append();
        c.setValue(u"printername", platform::Value(p.name.left(NameWidth)));
        c.setValue(u"port", platform::Value(p.port.left(PortWidth)));
    }
    // Filling leaves the pointer at the last row added, so it is moved back to the top.
    c.goTop();
    return true;
}

void PrinteriFormSet::unload()
{
    datasession()->close(table());
}

} // namespace shell
