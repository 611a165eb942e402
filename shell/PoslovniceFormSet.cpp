/*
 * Sets up the code list poslovnice by passing its name, title and eight field entries to
 * CodeListFormSet, then names the data source.
 */
#include "shell/PoslovniceFormSet.h"

namespace shell {

// The entry postbr differs from the others: its label is empty and it carries a third value, true.
PoslovniceFormSet::PoslovniceFormSet(platform::Database* db, QObject* parent)
    : CodeListFormSet(QStringLiteral("poslovnice"), QStringLiteral("Poslovnice"),
                    {
                        {QStringLiteral("posl_id"), QStringLiteral("Šifra:")},
                        {QStringLiteral("naziv"), QStringLiteral("Naziv:")},
                        {QStringLiteral("adresa"), QStringLiteral("Adresa:")},
                        {QStringLiteral("mjesto"), QStringLiteral("Mjesto:")},
                        {QStringLiteral("postbr"), QString(), true},
                        {QStringLiteral("tel1"), QStringLiteral("Tel.:")},
                        {QStringLiteral("fax1"), QStringLiteral("Fax.:")},
                        {QStringLiteral("ouaccntcode"), QStringLiteral("Rač. oznaka:")},
                    },
                    db, parent)
{
    // An inherited member, so it can only be assigned once the base is constructed.
    cdatasource = QStringLiteral("poslovnice");
}

} // namespace shell
