/*
 * Specialises the shared memo grid by giving it the cursor alias and memo name, a fixed column
 * table and a test for storable rows. The names and the test come from ChargeLineMemo.
 */
#include "shipments/ChargeLineGrid.h"

#include "shipments/ChargeLineMemo.h"

#include "platform/db/Cursor.h"

namespace shipments {

namespace {

// The first entry of each column is a field name of ChargeLineMemo::fields(). Five of those ten
// fields, such as iznpor and cijena, have no column here.
const ShipmentMemoGrid::Column Columns[] = {
    {"sifra", "Šifra", 190, false,
     "StatusBarText='Šifra stavka'\nlookup_id='USLUGA_ID'\nlookup_template='USLUGE'\nlookup_retfld='sifra'\n"
     "lCanBeEmpty=.T.\nlMustBeInLookUp=.T.\nlAutoComplete=.T."},
    {"iznbp", "Iznos bez PDV-a", 80, false, "StatusBarText='Iznos bez PDV-a'\nlCanBeEmpty=.T."},
    {"tip_stranke", "Tip stranke", 100, false, "StatusBarText='Tip stranke'\nlCanBeEmpty=.T."},
    {"iznfix", "Fiksno", 40, true, "StatusBarText='Fiksno'\nCaption=''"},
    {"ozn_ugo", "Ugovor", 150, false,
     "StatusBarText='Oznaka ugovora'\nlookup_id='IOZN_UGO'\nlookup_template='SPEDUGOIZL'\nlookup_retfld='ozn_ugo'\n"
     "lCanBeEmpty=.T.\nlMustBeInLookUp=.T.\nlAutoComplete=.T."},
};

} // namespace

ChargeLineGrid::ChargeLineGrid(QWidget* parent) : ShipmentMemoGrid(parent, ChargeLineMemo::Alias, ChargeLineMemo::Memo)
{
    setObjectName(QStringLiteral("obracun"));
}

std::span<const ShipmentMemoGrid::Column> ChargeLineGrid::columntable() const
{
    return Columns;
}

bool ChargeLineGrid::memodatarule()
{
    // The rule looks at the cursor's current row; without a cursor the answer is false.
    const platform::Cursor* c = gridmodel()->cursor();
    return c && ChargeLineMemo::rowRule()(*c);
}

} // namespace shipments
