#include "framework/binding/xtxtbasecopy.h"

#include "platform/db/Cursor.h"

namespace framework {

bool xtxtbasecopy::updateruledobjects(ValueArray& laData)
{
    platform::Cursor* c = boundcursor();
    if (!c || c->eof() || laData.rows() < 2)
        return true;
    for (const auto& [column, field] : std::as_const(copies)) {
        if (c->def().fieldIndex(field) < 0)
            continue;
        for (int col = 0; col < laData.cols(); ++col) {
            const platform::Value& name = laData.at(0, col);
            if (name.isText() && name.text().trimmed().compare(column, Qt::CaseInsensitive) == 0) {
                c->setValue(field, laData.at(1, col));
                break;
            }
        }
    }
    return true;
}

} // namespace framework
