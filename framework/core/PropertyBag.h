#pragma once
// Properties created by name on a form or form set (parameters, templates, ini
// strings): values and object references, names compared without regard to case.

#include "platform/value/Value.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

namespace framework {

class PropertyBag {
public:
    // Creates the property or overwrites its value; an object replaces the value.
    void set(const QString& name, const platform::Value& value, QObject* object = nullptr);
    bool has(QStringView name) const { return indexOf(name) >= 0; }
    std::optional<platform::Value> value(QStringView name) const;
    QObject* object(QStringView name) const;
    bool remove(QStringView name);
    // Names as first set, in the order created.
    QStringList names() const;

    // Conversions of a value set by name into a typed property.
    static QString toText(const platform::Value& v);
    static bool toLogical(const platform::Value& v);
    static int toInt(const platform::Value& v);

private:
    struct Entry {
        QString name;
        platform::Value value;
        QPointer<QObject> object;
    };
    int indexOf(QStringView name) const;
    QList<Entry> entries_;
};

} // namespace framework
