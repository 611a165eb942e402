/*
 * Keeps two maps from normalised name to factory, one for form sets and one for windows, and
 * creates objects from them on demand. Each public method passes its name through key(), so "
 * Orders " and "orders" are the same entry. Adding to one map removes the name from the other, so
 * a name is in one map at most.
 */
#include "framework/forms/FormSetRegistry.h"

#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrm.h"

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
    windows_.remove(k);
    factories_.insert(k, std::move(factory));
    return true;
}

bool FormSetRegistry::addWindow(const QString& name, WindowFactory factory)
{
    const QString k = key(name);
    if (k.isEmpty() || !factory)
        return false;
    factories_.remove(k);
    windows_.insert(k, std::move(factory));
    return true;
}

bool FormSetRegistry::remove(const QString& name)
{
    const QString k = key(name);
    const bool removed = factories_.remove(k) > 0;
    // Both removals must run, so the first result is stored and the second call stands left of the
    // ||, where it cannot be skipped.
    return windows_.remove(k) > 0 || removed;
}

bool FormSetRegistry::contains(const QString& name) const
{
    const QString k = key(name);
    return factories_.contains(k) || windows_.contains(k);
}

bool FormSetRegistry::isWindow(const QString& name) const
{
    return windows_.contains(key(name));
}

xfrm* FormSetRegistry::openWindow(const QString& name) const
{
    auto it = windows_.constFind(key(name));
    if (it == windows_.constEnd())
        return nullptr;
    // An exception from the factory ends here and looks to the caller like an unknown name.
    try {
        return (*it)();
    } catch (...) {
        return nullptr;
    }
}

QStringList FormSetRegistry::names() const
{
    // The maps share no key, so the joined list has no duplicates.
    QStringList n = factories_.keys() + windows_.keys();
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
    // A set that refuses to initialise is released here, so the caller has nothing to clean up
    // after a null result.
    if (!fs->Init(taCtrlArray)) {
        fs->release();
        return nullptr;
    }
    return fs;
}

} // namespace framework
