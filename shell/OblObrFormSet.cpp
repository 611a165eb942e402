/*
 * Sets up the code list obl_obr by passing its name, title and five field and label pairs to
 * CodeListFormSet; nothing is added to the inherited behaviour.
 */
#include "shell/OblObrFormSet.h"

namespace shell {

// PrintFormSets creates it without arguments, so db and parent are then null.
OblObrFormSet::OblObrFormSet(platform::Database* db, QObject* parent)
    : CodeListFormSet(QStringLiteral("obl_obr"), QStringLiteral("Oblici obrazaca"),
                           {
                               {QStringLiteral("id_obr"), QStringLiteral("ID obrasca :")},
                               {QStringLiteral("id_obl"), QStringLiteral("ID oblika :")},
                               {QStringLiteral("rptfile"), QStringLiteral("Report (xml)")},
                               {QStringLiteral("tip"), QStringLiteral("Tip :")},
                               {QStringLiteral("obr_data"), QStringLiteral("Parametri :")},
                           },
                           db, parent)
{
}

} // namespace shell
