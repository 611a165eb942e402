/*
 * Passes an accepted importer on to the consignee box and, if asked, its forwarder to the
 * forwarder box, before writing its own NAD text.
 */
#include "shipments/ImporterBox.h"

#include "shipments/FormBoxes.h"

namespace shipments {

ImporterBox::ImporterBox(QWidget* parent, bool takeForwarder)
    : PartnerBox(parent, QStringLiteral("tx_uvoz")), ltakeforwarder(takeForwarder)
{
}

int ImporterBox::columnof(const framework::ValueArray& laData, QStringView name)
{
    for (int c = 0; c < laData.cols(); ++c) {
        const platform::Value& n = laData.at(0, c);
        // The first column of that name wins.
        if (n.isText() && n.text().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool ImporterBox::updateruledobjects(framework::ValueArray& laData)
{
    FormBoxes::put(FormBoxes::box(this, cconsigneebox), value());
    // Row 1 is read only once the name is found in row 0.
    if (ltakeforwarder)
        if (const int col = columnof(laData, u"ID_OTPR"); col >= 0)
            FormBoxes::put(FormBoxes::box(this, cforwarderbox), laData.at(1, col));
    writenad(laData);
    return true;
}

} // namespace shipments
