#pragma once
// A record object: one member per field of a row, in field order, names in
// lower case and looked up without regard to case.

#include "platform/value/Value.h"

#include <QList>
#include <QStringList>

namespace platform {

class Record {
public:
    void add(const QString& name, const Value& v)
    {
        names_.append(name.toLower());
        values_.append(v);
    }
    int indexOf(QStringView name) const
    {
        for (int i = 0; i < names_.size(); ++i)
            if (QStringView(names_[i]).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    bool has(QStringView name) const { return indexOf(name) >= 0; }
    Value get(QStringView name) const
    {
        int i = indexOf(name);
        return i < 0 ? Value() : values_[i];
    }
    // Sets an existing member or adds a new one.
    void set(QStringView name, const Value& v)
    {
        int i = indexOf(name);
        if (i < 0)
            add(name.toString(), v);
        else
            values_[i] = v;
    }
    const QStringList& names() const { return names_; }
    const QList<Value>& values() const { return values_; }
    int size() const { return int(names_.size()); }

private:
    QStringList names_;
    QList<Value> values_;
};

} // namespace platform
