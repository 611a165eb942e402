#include "platform/db/ConfigRows.h"

#include "platform/db/DataSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

std::optional<Value> fromJson(const FieldDef& f, const QJsonValue& v)
{
    static const SessionSettings set = SessionSettings::setBlock();
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo:
        if (v.isString())
            return Value(v.toString());
        return std::nullopt;
    case FieldType::Numeric:
    case FieldType::Integer: {
        QString t = v.isString() ? v.toString() : v.toVariant().toString();
        auto n = Decimal::parse(t, u'.');
        return n ? std::optional<Value>(*n) : std::nullopt;
    }
    case FieldType::Date:
    case FieldType::DateTime: {
        auto d = set.textToDate(v.toString());
        return d ? std::optional<Value>(*d) : std::nullopt;
    }
    case FieldType::Logical:
        if (v.isBool())
            return Value(v.toBool());
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

int ConfigRows::applyFile(Database& db, const QByteArray& json, QString* error)
{
    QJsonParseError pe;
    QJsonObject o = QJsonDocument::fromJson(json, &pe).object();
    QString table = o.value(u"table").toString();
    auto def = db.table(table);
    if (!def) {
        if (error)
            *error = QStringLiteral("Konfiguracijski zapisi: tablica \"%1\" ne postoji (%2).").arg(table, pe.errorString());
        return -1;
    }
    QList<int> key;
    for (const auto& k : o.value(u"key").toArray()) {
        int i = def->fieldIndex(k.toString());
        if (i < 0) {
            if (error)
                *error = QStringLiteral("Konfiguracijski zapisi tablice %1: nepoznato polje ključa \"%2\".").arg(table, k.toString());
            return -1;
        }
        key.append(i);
    }
    DataSession s(db);
    if (!s.use(table, QStringLiteral("cfg"))) {
        if (error)
            *error = s.lastError().message;
        return -1;
    }
    Cursor& c = *s.cursor(u"cfg");
    c.setBufferMode(5);
    int added = 0;
    for (const auto& rv : o.value(u"rows").toArray()) {
        QJsonObject row = rv.toObject();
        QList<Value> keyValues;
        for (int k : key) {
            auto v = fromJson(def->fields[k], row.value(def->fields[k].name));
            keyValues.append(v.value_or(def->fields[k].emptyValue()));
        }
        RowFilter same;
        same.test = [&](const RowView& r) {
            for (int j = 0; j < key.size(); ++j) {
                Value a = r.value(key[j]), b = keyValues[j];
                bool eq = a.isText() ? a.text().trimmed() == b.text().trimmed() : a == b;
                if (!eq)
                    return false;
            }
            return true;
        };
        if (!key.isEmpty() && c.locate(same))
            continue;
        c.append();
        for (auto it = row.begin(); it != row.end(); ++it) {
            const FieldDef* f = def->field(it.key());
            auto v = f ? fromJson(*f, it.value()) : std::nullopt;
            if (!v || !c.setValue(it.key(), *v)) {
                if (error)
                    *error = QStringLiteral("Konfiguracijski zapisi tablice %1: neispravna vrijednost polja \"%2\". %3")
                                 .arg(table, it.key(), c.lastError().message);
                return -1;
            }
        }
        ++added;
    }
    if (added && !c.commit()) {
        if (error)
            *error = c.lastError().message;
        return -1;
    }
    return added;
}

int ConfigRows::apply(Database& db, const QString& folder, QString* error)
{
    QDir dir(folder);
    int total = 0;
    for (const auto& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Ne mogu pročitati %1.").arg(f.fileName());
            return -1;
        }
        int n = applyFile(db, f.readAll(), error);
        if (n < 0)
            return -1;
        total += n;
    }
    return total;
}

} // namespace platform
