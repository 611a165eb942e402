#include "framework/forms/FormSetRegistry.h"

#include "framework/forms/xfrmsetdatastd.h"

namespace framework {

FormSetRegistry& FormSetRegistry::instance()
{
    static FormSetRegistry r;
    return r;
}

bool FormSetRegistry::add(const QString& name, Factory factory)
{
    const QString k = key(name);
    if (k.isEmpty() || !factory)
        return false;
    factories_.insert(k, std::move(factory));
    return true;
}

bool FormSetRegistry::remove(const QString& name)
{
    return factories_.remove(key(name)) > 0;
}

bool FormSetRegistry::contains(const QString& name) const
{
    return factories_.contains(key(name));
}

QStringList FormSetRegistry::names() const
{
    QStringList n = factories_.keys();
    n.sort();
    return n;
}

xfrmsetdatastd* FormSetRegistry::open(const QString& name, CtrlArray* taCtrlArray) const
{
    auto it = factories_.constFind(key(name));
    if (it == factories_.constEnd())
        return nullptr;
    xfrmsetdatastd* fs = nullptr;
    try {
        fs = (*it)();
    } catch (...) {
        fs = nullptr;
    }
    if (!fs)
        return nullptr;
    if (!fs->Init(taCtrlArray)) {
        fs->release();
        return nullptr;
    }
    return fs;
}

} // namespace framework
