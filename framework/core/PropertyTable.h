#pragma once
// The named properties of a class, declared once: each name with how it is read
// from and set on an object. A member entry converts a value set by name to the
// member's kind as the property bag does; a computed entry runs its own code (a
// caption, a geometry, a setting with a side effect). A name without a setter is
// read-only; one without a getter is set-only. Names are compared upper case.

#include "framework/core/PropertyBag.h"
#include "platform/value/Value.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

namespace framework {

template <class T>
class PropertyTable {
public:
    using Getter = std::function<platform::Value(const T&)>;
    using Setter = std::function<void(T&, const platform::Value&, QObject*)>;

    struct Entry {
        QString name;                          // upper case
        Getter get;
        Setter set;
        QPointer<QObject> T::*slot = nullptr;  // an object property: its slot
    };

    PropertyTable(std::initializer_list<Entry> entries) : entries_(entries)
    {
        for (Entry& e : entries_)
            e.name = e.name.toUpper();
    }

    const Entry* find(QStringView upperName) const
    {
        for (const Entry& e : entries_)
            if (e.name == upperName)
                return &e;
        return nullptr;
    }
    // False when the table has no settable property of that name.
    bool set(T& object, QStringView upperName, const platform::Value& value, QObject* o = nullptr) const
    {
        const Entry* e = find(upperName);
        if (!e || !e->set)
            return false;
        e->set(object, value, o);
        return true;
    }
    std::optional<platform::Value> get(const T& object, QStringView upperName) const
    {
        const Entry* e = find(upperName);
        if (!e || !e->get)
            return std::nullopt;
        return e->get(object);
    }
    // The slot of an object property; nullptr for another name.
    QPointer<QObject>* slot(T& object, QStringView upperName) const
    {
        const Entry* e = find(upperName);
        return e && e->slot ? &(object.*(e->slot)) : nullptr;
    }
    const QPointer<QObject>* slot(const T& object, QStringView upperName) const
    {
        const Entry* e = find(upperName);
        return e && e->slot ? &(object.*(e->slot)) : nullptr;
    }
    QStringList names() const
    {
        QStringList out;
        for (const Entry& e : entries_)
            out << e.name;
        return out;
    }

    // A member read and set as its kind: text, logical, whole number, decimal, any
    // value, or an object (read as the empty value, set to the object given).
    template <class M>
    static Entry member(const char* name, M T::*m)
    {
        Entry e;
        e.name = QString::fromLatin1(name);
        if constexpr (std::is_same_v<M, QPointer<QObject>>) {
            e.get = [](const T&) { return platform::Value(); };
            e.set = [m](T& t, const platform::Value&, QObject* o) { t.*m = o; };
            e.slot = m;
        } else {
            e.get = [m](const T& t) { return platform::Value(t.*m); };
            e.set = [m](T& t, const platform::Value& v, QObject*) { t.*m = convert<M>(v); };
        }
        return e;
    }
    // A member that is read only.
    template <class M>
    static Entry readonly(const char* name, M T::*m)
    {
        Entry e = member(name, m);
        e.set = nullptr;
        return e;
    }
    static Entry computed(const char* name, Getter get, std::function<void(T&, const platform::Value&)> set)
    {
        Entry e;
        e.name = QString::fromLatin1(name);
        e.get = std::move(get);
        if (set)
            e.set = [set = std::move(set)](T& t, const platform::Value& v, QObject*) { set(t, v); };
        return e;
    }

    // A value set by name in the member's kind.
    template <class M>
    static M convert(const platform::Value& v)
    {
        if constexpr (std::is_same_v<M, QString>)
            return PropertyBag::toText(v);
        else if constexpr (std::is_same_v<M, bool>)
            return PropertyBag::toLogical(v);
        else if constexpr (std::is_same_v<M, int>)
            return PropertyBag::toInt(v);
        else if constexpr (std::is_same_v<M, qint64>)
            return v.isNumber() ? v.number().toInt64() : qint64(PropertyBag::toInt(v));
        else if constexpr (std::is_same_v<M, platform::Decimal>)
            return v.isNumber() ? v.number() : platform::Decimal(PropertyBag::toInt(v));
        else if constexpr (std::is_same_v<M, platform::Value>)
            return v;
        else
            static_assert(sizeof(M) == 0, "no conversion for this member kind");
    }

private:
    std::vector<Entry> entries_;
};

} // namespace framework
