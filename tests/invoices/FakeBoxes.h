#pragma once
// The boxes of a form as the rules see them, without a screen: a value set runs the
// box's check and rule at once while the box is pending, as a data-bound box does.
// A box with a directory hands its rule the record of the value (an empty record
// for an empty value or one the directory lacks).

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace invoicestest {

using Rule = std::function<bool(const QString& box, const platform::Record& pick, invoices::RuleBoxes& boxes)>;

class FakeBoxes : public invoices::RuleBoxes {
public:
    explicit FakeBoxes(Rule rule) : rule_(std::move(rule)) {}

    QHash<QString, platform::Value> values;
    QHash<QString, QHash<QString, platform::Record>> directories;   // box -> trimmed value -> record
    QHash<QString, bool> enabled;
    QStringList told;
    QStringList boxesSet;   // in the order the rules set them

    platform::Value value(const QString& name) const override { return values.value(name, platform::Value(QString())); }
    bool pending(const QString& box) const override { return pending_.contains(box); }
    void set(const QString& box, const platform::Value& v) override
    {
        boxesSet << box;
        type(box, v);
    }
    void write(const QString& field, const platform::Value& v) override { values[field] = v; }
    void enable(const QString& box, bool on) override { enabled[box] = on; }
    void tell(const QString& text) override { told << text; }

    // The clerk types the value and leaves the box.
    void type(const QString& box, const platform::Value& v)
    {
        values[box] = v;
        pending_.insert(box);
        rule_(box, pickOf(box, v), *this);
        pending_.remove(box);
    }
    platform::Record pickOf(const QString& box, const platform::Value& v) const
    {
        const QString key = v.text().trimmed();
        if (key.isEmpty() || !directories.contains(box))
            return {};
        return directories[box].value(key);
    }
    QString text(const QString& name) const { return value(name).text(); }
    platform::Decimal number(const QString& name) const { return value(name).number(); }

private:
    Rule rule_;
    QSet<QString> pending_;
};

inline platform::Record record(std::initializer_list<std::pair<const char*, platform::Value>> fields)
{
    platform::Record r;
    for (const auto& [name, v] : fields)
        r.add(QString::fromLatin1(name).toUpper(), v);
    return r;
}

inline platform::Decimal dec(const char* text)
{
    return *platform::Decimal::parse(QString::fromLatin1(text));
}

} // namespace invoicestest
