#include "framework/core/PropertyBag.h"

#include "platform/db/SessionSettings.h"

namespace framework {

int PropertyBag::indexOf(QStringView name) const
{
    const QStringView n = name.trimmed();
    for (int i = 0; i < entries_.size(); ++i)
        if (QStringView(entries_[i].name).compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void PropertyBag::set(const QString& name, const platform::Value& value, QObject* object)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    int i = indexOf(n);
    if (i < 0) {
        entries_.append(Entry{n, value, object});
        return;
    }
    entries_[i].value = object ? platform::Value() : value;
    entries_[i].object = object;
}

std::optional<platform::Value> PropertyBag::value(QStringView name) const
{
    int i = indexOf(name);
    if (i < 0)
        return std::nullopt;
    return entries_[i].value;
}

QObject* PropertyBag::object(QStringView name) const
{
    int i = indexOf(name);
    return i < 0 ? nullptr : entries_[i].object.data();
}

bool PropertyBag::remove(QStringView name)
{
    int i = indexOf(name);
    if (i < 0)
        return false;
    entries_.removeAt(i);
    return true;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const Entry& e : entries_)
        out << e.name;
    return out;
}

QString PropertyBag::toText(const platform::Value& v)
{
    if (v.isText())
        return v.text();
    if (v.isEmptyKind())
        return QString();
    return platform::SessionSettings::setBlock().toText(v);
}

bool PropertyBag::toLogical(const platform::Value& v)
{
    if (v.isLogical())
        return v.logical();
    if (v.isNumber())
        return !v.number().isZero();
    if (v.isText()) {
        const QString t = v.text().trimmed().toUpper();
        return t == u".T." || t == u"T" || t == u"TRUE";
    }
    return false;
}

int PropertyBag::toInt(const platform::Value& v)
{
    if (v.isNumber()) {
        try {
            return int(v.number().toInt64());
        } catch (...) {
            return 0;
        }
    }
    if (v.isText())
        return v.text().trimmed().toInt();
    if (v.isLogical())
        return v.logical() ? 1 : 0;
    return 0;
}

} // namespace framework
