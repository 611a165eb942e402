/*
 * Turns a driver's lookup result set into entries in other boxes of the form. The record becomes
 * NAD text, copies picks the lines it knows and drops those whose box already shows the value, and
 * updateruledobjects sets the rest in table order.
 */
#include "shipments/DriverBox.h"

#include "shipments/FormBoxes.h"
#include "shipments/PartnerBox.h"

#include "framework/binding/DataBoundControl.h"

#include <QPointer>

namespace shipments {

namespace {

// The "=" belongs to the name: without it "VOZILO_REGBR" would also match the line of
// "VOZILO_REGBR_PR=".
const DriverBox::Line Lines[] = {
    {"PREV_ID=", "prev_id1"},
    {"VOZILO_REGBR=", "VOZILO_REGBR1"},
    {"VOZILO_REGBR_PR=", "VOZILO_REGBR_PRIK1"},
};

bool empty(const framework::ValueArray& laData)
{
    // Only the names in row 0 are tested, so a set with names but blank values is not empty.
    for (int c = 0; c < laData.cols(); ++c)
        if (laData.at(0, c).isText() && !laData.at(0, c).text().trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

std::span<const DriverBox::Line> DriverBox::lines()
{
    return Lines;
}

QList<DriverBox::Copy> DriverBox::copies(const framework::ValueArray& laData,
                                         const std::function<QString(const QString& box)>& shown)
{
    QList<Copy> out;
    if (laData.rows() < 2 || empty(laData))
        return out;
    QStringList text;
    for (const QString& l : PartnerBox::nadof(laData).split(u'\r'))
        text << l.trimmed();
    for (const Line& line : Lines) {
        const QLatin1StringView name(line.name);
        for (const QString& l : std::as_const(text)) {
            if (!l.startsWith(name))
                continue;
            // Cut at the first "=", so a value may hold another one.
            const QString value = l.mid(l.indexOf(u'=') + 1).trimmed();
            const QString box = QString::fromLatin1(line.box);
            if (!value.isEmpty() && shown(box).trimmed() != value)
                out.append({box, value});
            // The first line of a name decides, even when its value is empty or already shown.
            break;
        }
    }
    return out;
}

DriverBox::DriverBox(QWidget* parent) : xtxtbase(parent)
{
    setObjectName(QStringLiteral("vozac1"));
}

bool DriverBox::updateruledobjects(framework::ValueArray& laData)
{
    // A box that is set can run rules that destroy this one, so the guard is asked before each use
    // of this.
    QPointer<QWidget> self(this);
    const auto shown = [this](const QString& name) {
        framework::DataBoundControl* b = FormBoxes::box(this, name);
        return b ? b->value().text() : QString();
    };
    // The list is complete before the first box is set; a missing box reads as empty here and is
    // passed over below.
    for (const Copy& c : copies(laData, shown)) {
        if (!self)
            break;
        if (framework::DataBoundControl* b = FormBoxes::box(this, c.box))
            b->setvalue(platform::Value(c.value));
    }
    return true;
}

} // namespace shipments
