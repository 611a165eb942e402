#pragma once
// Business form sets by name, for the lookup protocol and the dashboard: a name
// (lower case, trimmed) gives a factory of the form set. A name that is not
// registered opens nothing.

#include "framework/core/CtrlArray.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace framework {

class xfrmsetdatastd;

class FormSetRegistry {
public:
    using Factory = std::function<xfrmsetdatastd*()>;

    static FormSetRegistry& instance();

    // False for an empty name or no factory; a name registered again gets the new factory.
    bool add(const QString& name, Factory factory);
    bool remove(const QString& name);
    bool contains(const QString& name) const;
    QStringList names() const;

    // Creates the form set and runs its initialisation with the parameters; nullptr
    // for a name that is not registered or a form set that failed to open.
    xfrmsetdatastd* open(const QString& name, CtrlArray* taCtrlArray = nullptr) const;

    static QString key(const QString& name) { return name.trimmed().toLower(); }

private:
    QHash<QString, Factory> factories_;
};

} // namespace framework
