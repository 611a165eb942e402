#include "platform/db/SessionSettings.h"

#include <QStringList>

namespace platform {

SessionSettings SessionSettings::setBlock(bool currentDatabase)
{
    SessionSettings s;
    if (currentDatabase)
        s.database = QStringLiteral("data");
    return s;
}

QString SessionSettings::numberToText(const Decimal& d, int decimals) const
{
    return d.toString(decimals, point);
}

QString SessionSettings::numberToDisplay(const Decimal& d, int decimals) const
{
    return d.toString(decimals, point, separator);
}

std::optional<Decimal> SessionSettings::textToNumber(QStringView text) const
{
    if (auto r = Decimal::parse(text, point, separator))
        return r;
    return std::nullopt;
}

QString SessionSettings::dateToText(const QDate& d) const
{
    if (!d.isValid())
        return century ? QStringLiteral("  .  .    ") : QStringLiteral("  .  .  ");
    QString fmt = century ? QStringLiteral("dd%1MM%1yyyy") : QStringLiteral("dd%1MM%1yy");
    return d.toString(fmt.arg(dateMark));
}

QString SessionSettings::dateTimeToText(const QDateTime& d) const
{
    if (!d.isValid())
        return dateToText(QDate()) + QStringLiteral("         ");
    return dateToText(d.date()) + u' ' + d.time().toString(QStringLiteral("hh:mm:ss"));
}

std::optional<QDate> SessionSettings::textToDate(QStringView text) const
{
    QString t = text.toString().trimmed();
    QString blank = t;
    blank.remove(dateMark).remove(u'/').remove(u'-').remove(u' ');
    if (blank.isEmpty())
        return QDate(); // the blank date
    QStringList parts = t.split(dateMark);
    if (parts.size() != 3) {
        parts = t.split(u'/');
        if (parts.size() != 3)
            return std::nullopt;
    }
    bool ok1, ok2, ok3;
    int d = parts[0].trimmed().toInt(&ok1);
    int m = parts[1].trimmed().toInt(&ok2);
    QString ys = parts[2].trimmed();
    int y = ys.toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || ys.isEmpty() || ys.size() > 4)
        return std::nullopt;
    if (ys.size() <= 2)
        y += y < 50 ? 2000 : 1900;
    QDate r(y, m, d);
    if (!r.isValid())
        return std::nullopt;
    return r;
}

std::optional<QDateTime> SessionSettings::textToDateTime(QStringView text) const
{
    QString t = text.toString().trimmed();
    qsizetype sp = t.indexOf(u' ');
    auto d = textToDate(sp < 0 ? QStringView(t) : QStringView(t).left(sp));
    if (!d)
        return std::nullopt;
    if (!d->isValid())
        return QDateTime();
    if (sp < 0)
        return d->startOfDay();
    QString ts = t.mid(sp + 1).trimmed();
    QTime tm = QTime::fromString(ts, QStringLiteral("hh:mm:ss"));
    if (!tm.isValid())
        tm = QTime::fromString(ts, QStringLiteral("hh:mm"));
    if (!tm.isValid())
        return std::nullopt;
    return QDateTime(*d, tm);
}

QString SessionSettings::toText(const Value& v) const
{
    switch (v.kind()) {
    case ValueKind::Empty: return QString();
    case ValueKind::Text: return v.text();
    case ValueKind::Number: return numberToText(v.number());
    case ValueKind::Date: return dateToText(v.date());
    case ValueKind::DateTime: return dateTimeToText(v.dateTime());
    case ValueKind::Logical: return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    }
    return QString();
}

} // namespace platform
