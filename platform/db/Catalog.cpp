#include "platform/db/Catalog.h"

#include "platform/db/SessionSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace platform {

FieldDef FieldDef::make(const QString& name, FieldType type, int width, int decimals)
{
    FieldDef f;
    f.name = name.toLower();
    f.type = type;
    f.decimals = decimals;
    switch (type) {
    case FieldType::Character: f.width = width > 0 ? width : 10; break;
    case FieldType::Numeric: f.width = width > 0 ? width : 10; break;
    case FieldType::Integer: f.width = 10; break;
    case FieldType::Date: f.width = 8; break;
    case FieldType::DateTime: f.width = 14; break;
    case FieldType::Logical: f.width = 1; break;
    case FieldType::Memo: f.width = 4; break;
    }
    return f;
}

std::optional<FieldType> FieldDef::typeFromLetter(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'C': return FieldType::Character;
    case 'N': return FieldType::Numeric;
    case 'D': return FieldType::Date;
    case 'L': return FieldType::Logical;
    case 'M': return FieldType::Memo;
    case 'I': return FieldType::Integer;
    case 'T': return FieldType::DateTime;
    default: return std::nullopt;
    }
}

Value FieldDef::emptyValue() const
{
    switch (type) {
    case FieldType::Character: return QString(width, u' ');
    case FieldType::Memo: return QString();
    case FieldType::Numeric:
    case FieldType::Integer: return Decimal::fromMantissa(0, type == FieldType::Numeric ? decimals : 0);
    case FieldType::Date: return QDate();
    case FieldType::DateTime: return QDateTime();
    case FieldType::Logical: return false;
    }
    return Value();
}

Value FieldDef::literalDefault() const
{
    QString d = defaultExpr.trimmed();
    if (d.isEmpty() || d.compare(u"NEWID()", Qt::CaseInsensitive) == 0)
        return emptyValue();
    static const SessionSettings set = SessionSettings::setBlock();
    switch (type) {
    case FieldType::Character: return defaultExpr.left(width).leftJustified(width, u' ');
    case FieldType::Memo: return defaultExpr;
    case FieldType::Numeric:
    case FieldType::Integer: {
        auto n = set.textToNumber(d);
        return n ? Value(n->round(type == FieldType::Numeric ? decimals : 0)) : emptyValue();
    }
    case FieldType::Date:
        if (d.compare(u"DATE()", Qt::CaseInsensitive) == 0)
            return QDate::currentDate();
        if (auto v = set.textToDate(d))
            return *v;
        return emptyValue();
    case FieldType::DateTime:
        if (d.compare(u"DATETIME()", Qt::CaseInsensitive) == 0) {
            QDateTime now = QDateTime::currentDateTime();
            return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        }
        if (auto v = set.textToDateTime(d))
            return *v;
        return emptyValue();
    case FieldType::Logical: return d.compare(u".T.", Qt::CaseInsensitive) == 0;
    }
    return emptyValue();
}

int TableDef::fieldIndex(QStringView n) const
{
    // names of another length are passed over at once; the stored ones are lower case,
    // so most look-ups match exactly
    for (int i = 0; i < fields.size(); ++i) {
        const QStringView f(fields[i].name);
        if (f.size() == n.size() && (f == n || f.compare(n, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

const FieldDef* TableDef::field(QStringView n) const
{
    int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[i];
}

const TagDef* TableDef::tag(QStringView n) const
{
    for (const auto& t : tags)
        if (QStringView(t.name).compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool TableDef::parseTagKey(const QString& expression, QList<int>* out, QString* error) const
{
    static const QRegularExpression wrap(QStringLiteral(R"(^\s*(?:UPPER|STR|DTOS|TTOC|ALLTRIM|PADR)\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:,[^)]*)?\)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    out->clear();
    const auto terms = expression.split(u'+');
    for (QString term : terms) {
        term = term.trimmed();
        auto m = wrap.match(term);
        QString name = m.hasMatch() ? m.captured(1) : term;
        int i = fieldIndex(name);
        if (i < 0) {
            if (error)
                *error = QStringLiteral("Ključ indeksa \"%1\" tablice %2 navodi nepoznato polje \"%3\".")
                             .arg(expression, this->name, name);
            return false;
        }
        out->append(i);
    }
    return !out->isEmpty();
}

std::shared_ptr<const TableDef> Catalog::table(QStringView n) const
{
    for (const auto& t : tables_)
        if (QStringView(t->name).compare(n, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

void Catalog::add(std::shared_ptr<const TableDef> t)
{
    for (auto& existing : tables_)
        if (existing->name == t->name) {
            existing = std::move(t);
            return;
        }
    tables_.append(std::move(t));
}

std::shared_ptr<TableDef> Catalog::parseTable(const QByteArray& json, QString* error)
{
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("Opis tablice nije ispravan JSON: %1").arg(pe.errorString());
        return nullptr;
    }
    QJsonObject o = doc.object();
    auto t = std::make_shared<TableDef>();
    t->name = o.value(u"name").toString().trimmed().toLower();
    t->caption = o.value(u"caption").toString();
    static const QRegularExpression ident(QStringLiteral("^[a-z][a-z0-9_]*$"));
    if (!ident.match(t->name).hasMatch()) {
        if (error)
            *error = QStringLiteral("Neispravno ime tablice \"%1\".").arg(t->name);
        return nullptr;
    }
    for (const auto& fv : o.value(u"fields").toArray()) {
        QJsonObject f = fv.toObject();
        FieldDef fd;
        fd.name = f.value(u"name").toString().trimmed().toLower();
        QString type = f.value(u"type").toString();
        auto ft = type.size() == 1 ? FieldDef::typeFromLetter(type[0]) : std::nullopt;
        if (!ident.match(fd.name).hasMatch() || !ft || t->fieldIndex(fd.name) >= 0) {
            if (error)
                *error = QStringLiteral("Tablica %1: neispravno ili ponovljeno polje \"%2\".").arg(t->name, fd.name);
            return nullptr;
        }
        fd.type = *ft;
        switch (fd.type) {
        case FieldType::Character: fd.width = f.value(u"width").toInt(10); break;
        case FieldType::Numeric:
            fd.width = f.value(u"width").toInt(10);
            fd.decimals = f.value(u"decimals").toInt(0);
            break;
        case FieldType::Integer: fd.width = 10; break;
        case FieldType::Date: fd.width = 8; break;
        case FieldType::DateTime: fd.width = 14; break;
        case FieldType::Logical: fd.width = 1; break;
        case FieldType::Memo: fd.width = 4; break;
        }
        if (fd.width < 1 || fd.width > 254 || fd.decimals < 0 ||
            (fd.type == FieldType::Numeric && (fd.width > FieldDef::MaxNumericWidth || fd.decimals >= fd.width))) {
            if (error)
                *error = QStringLiteral("Tablica %1: neispravna širina polja \"%2\".").arg(t->name, fd.name);
            return nullptr;
        }
        fd.caption = f.value(u"caption").toString();
        QJsonValue c = f.value(u"comment");
        if (c.isArray()) {
            QStringList lines;
            for (const auto& l : c.toArray())
                lines << l.toString();
            fd.comment = lines.join(QStringLiteral("\r\n"));
        } else {
            fd.comment = c.toString();
        }
        fd.secret = f.value(u"secret").toBool(false);
        QJsonValue dv = f.value(u"default");
        fd.defaultExpr = dv.isString() ? dv.toString() : (dv.isDouble() ? QString::number(dv.toDouble()) : (dv.isBool() ? (dv.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.")) : QString()));
        t->fields.append(fd);
    }
    if (t->fields.isEmpty()) {
        if (error)
            *error = QStringLiteral("Tablica %1 nema polja.").arg(t->name);
        return nullptr;
    }
    for (const auto& tv : o.value(u"tags").toArray()) {
        QJsonObject g = tv.toObject();
        TagDef tag;
        tag.name = g.value(u"name").toString().trimmed().toLower();
        tag.expression = g.value(u"key").toString();
        tag.descending = g.value(u"descending").toBool(false);
        tag.unique = g.value(u"unique").toBool(false);
        if (tag.name.isEmpty() || !t->parseTagKey(tag.expression, &tag.fields, error))
            return nullptr;
        t->tags.append(tag);
    }
    return t;
}

Catalog Catalog::loadFolder(const QString& folder, QString* error)
{
    Catalog cat;
    QDir dir(folder);
    const auto files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const auto& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Ne mogu pročitati %1.").arg(f.fileName());
            continue;
        }
        QString err;
        auto t = parseTable(f.readAll(), &err);
        if (!t) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(name, err);
            continue;
        }
        cat.add(t);
    }
    return cat;
}

QString Catalog::folderDigest(const QString& folder)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QDir dir(folder);
    for (const auto& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        h.addData(name.toUtf8() + '\x1f');
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
        h.addData("\x1e");
    }
    return QString::fromLatin1(h.result().toHex());
}

QString Catalog::fingerprint() const
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    auto tables = tables_;
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    for (const auto& t : tables) {
        h.addData(t->name.toUtf8() + '\x1f' + t->caption.toUtf8() + '\x1e');
        for (const auto& f : t->fields)
            h.addData(QStringLiteral("%1|%2|%3|%4|%5|%6|%7%8\x1e").arg(f.name).arg(f.typeLetter()).arg(f.width).arg(f.decimals).arg(f.caption, f.comment, f.defaultExpr, f.secret ? QStringLiteral("|secret") : QString()).toUtf8());
        for (const auto& g : t->tags)
            h.addData(QStringLiteral("%1|%2|%3%4\x1e").arg(g.name, g.expression).arg(g.descending)
                          .arg(g.unique ? QStringLiteral("|u") : QString()).toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

} // namespace platform
