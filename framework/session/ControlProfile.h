#pragma once
// The settings-profile side of grids, columns and buttons: their containership
// path, the rows saved for them and the writing of their rows on release.

#include "framework/core/CtrlArray.h"
#include "framework/core/ValueArray.h"

#include <QString>

class QObject;
class QWidget;

namespace framework {

class ControlProfile {
public:
    // The names of the object and its containers from the form outwards, joined by
    // "." and led by the form's own path; unnamed containers are left out.
    static QString objectpath(const QObject* object);
    // The object's saved rows, ready for parseparam; empty when none were saved.
    static CtrlArray read(const QObject* object);
    // Stores the rows as the object's settings.
    static bool write(const QObject* object, const ValueArray& rows);
    // The five geometry rows of a grid or a button.
    static ValueArray geometry(const QWidget* widget);
};

} // namespace framework
