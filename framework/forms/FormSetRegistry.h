#pragma once
// Business form sets and stand-alone windows by name, for the lookup protocol and
// the dashboard: a name (lower case, trimmed) gives a factory of the form set or of
// the window. A name that is not registered opens nothing.

#include "framework/core/CtrlArray.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace framework {

class xfrmsetdatastd;
class xfrm;

class FormSetRegistry {
public:
    using Factory = std::function<xfrmsetdatastd*()>;
    using WindowFactory = std::function<xfrm*()>;

    static FormSetRegistry& instance();

    // False for an empty name or no factory; a name registered again gets the new
    // factory, whether it named a form set or a window before.
    bool add(const QString& name, Factory factory);
    bool addWindow(const QString& name, WindowFactory factory);
    bool remove(const QString& name);
    bool contains(const QString& name) const;
    QStringList names() const;

    // Creates the form set and runs its initialisation with the parameters; nullptr
    // for a name that is not registered or a form set that failed to open.
    xfrmsetdatastd* open(const QString& name, CtrlArray* taCtrlArray = nullptr) const;

    // True when the name opens a stand-alone window rather than a form set.
    bool isWindow(const QString& name) const;
    // Creates the window (a tool window, or a standard form already initialised);
    // nullptr for a name that is not a window or a factory that failed.
    xfrm* openWindow(const QString& name) const;

    static QString key(const QString& name) { return name.trimmed().toLower(); }

private:
    QHash<QString, Factory> factories_;
    QHash<QString, WindowFactory> windows_;
};

} // namespace framework
