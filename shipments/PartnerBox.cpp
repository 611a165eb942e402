/*
 * Makes the NAD text of a picked partner and stores it in the field named by cnadfield. Derived
 * boxes call writenad after their own copying, or nadof alone when they only need the lines.
 */
#include "shipments/PartnerBox.h"

#include "framework/procs/NadText.h"
#include "platform/db/DataSession.h"

namespace shipments {

PartnerBox::PartnerBox(QWidget* parent, const QString& nadField) : xtxtbase(parent), cnadfield(nadField) {}

QString PartnerBox::nadof(const framework::ValueArray& laData)
{
    framework::NadText::Rows rotated;
    framework::NadText::RotateArray(laData.toRows(), rotated);
    // One pair of empty name and value yields the "=" of an empty result set.
    if (rotated.isEmpty())
        rotated.append({platform::Value(QString()), platform::Value(QString())});
    return framework::NadText::ArrayToNad(rotated);
}

bool PartnerBox::writenad(const framework::ValueArray& laData)
{
    QString field = cnadfield.trimmed();
    platform::Cursor* c = boundcursor();
    // "alias.field" is split at the first dot and written through the session's cursor of that
    // alias; a plain name uses the box's own cursor.
    if (const qsizetype dot = field.indexOf(u'.'); dot >= 0) {
        platform::DataSession* s = session();
        c = s ? s->cursor(field.left(dot)) : nullptr;
        field = field.mid(dot + 1);
    }
    if (!c || c->eof() || field.isEmpty())
        return false;
    return c->setValue(field, platform::Value(nadof(laData)));
}

bool PartnerBox::updateruledobjects(framework::ValueArray& laData)
{
    writenad(laData);
    return true;
}

} // namespace shipments
