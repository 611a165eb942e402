/*
 * Reads code list descriptors from JSON and settles the kind of a box. loadFolder gathers the
 * files and hands the bytes of each to parse, which checks the keys, fills the descriptor and
 * gives up at the first thing it refuses. Unknown keys and unknown kinds are refused, so a
 * misspelt setting shows up as a message instead of being silently ignored; a value of the wrong
 * JSON type mostly falls back to its default.
 */
#include "framework/lookup/CodeListDescriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using platform::Value;

namespace framework {

namespace {

// The comparison is exact, so the caller trims and lowers the name first. ByField has no name
// here: a file asks for it by leaving "kind" out.
std::optional<CodeListDescriptor::Kind> kindNamed(const QString& name)
{
    using K = CodeListDescriptor::Kind;
    static const std::pair<const char*, K> kinds[] = {
        {"text", K::Text}, {"check", K::Check}, {"edit", K::Edit}, {"optiongroup", K::OptionGroup}, {"dropdown", K::DropDown},
    };
    for (const auto& [n, k] : kinds)
        if (name == QLatin1String(n))
            return k;
    return std::nullopt;
}

// Stops at the first key outside the list and hands it back in bad for the message; bad is left
// alone when the keys are fine.
bool known(const QJsonObject& o, std::initializer_list<const char*> names, QString* bad)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        for (const char* n : names)
            ok = ok || it.key() == QLatin1String(n);
        if (!ok) {
            *bad = it.key();
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<CodeListDescriptor> CodeListDescriptor::parse(const QByteArray& json, QString* error)
{
    // Each refusal goes through here, so the message is set and nullopt returned together; error
    // may be null.
    auto fail = [error](const QString& why) -> std::optional<CodeListDescriptor> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    // Catches text that does not parse as well as valid JSON whose top level is an array.
    if (!doc.isObject())
        return fail(QStringLiteral("šifarnik nije JSON objekt (%1)").arg(pe.errorString()));
    const QJsonObject o = doc.object();
    QString bad;
    if (!known(o, {"form", "table", "caption", "datasource", "buffermode", "browsemaximized", "gridomit", "boxes"}, &bad))
        return fail(QStringLiteral("nepoznat ključ \"%1\"").arg(bad));
    CodeListDescriptor d;
    d.form = o.value(u"form").toString().trimmed();
    d.table = o.value(u"table").toString().trimmed();
    d.caption = o.value(u"caption").toString();
    d.datasource = o.value(u"datasource").toString().trimmed();
    // The default stands in for a missing key and for a value that is not a whole number: "3" in
    // quotes gives 5. The range is checked below.
    d.buffermode = o.value(u"buffermode").toInt(5);
    d.browsemaximized = o.value(u"browsemaximized").toBool(false);
    if (d.form.isEmpty() || d.table.isEmpty())
        return fail(QStringLiteral("šifarnik traži \"form\" i \"table\""));
    if (d.buffermode < 1 || d.buffermode > 5)
        return fail(QStringLiteral("šifarnik %1: način spremanja %2 nije od 1 do 5").arg(d.form).arg(d.buffermode));
    for (const QJsonValue& f : o.value(u"gridomit").toArray())
        d.gridomit << f.toString().trimmed().toLower();
    for (const QJsonValue& bv : o.value(u"boxes").toArray()) {
        const QJsonObject b = bv.toObject();
        if (!known(b, {"field", "label", "kind", "samerow", "readonly", "heading", "lead", "text", "options"}, &bad))
            return fail(QStringLiteral("šifarnik %1: nepoznat ključ okvira \"%2\"").arg(d.form, bad));
        Box box;
        box.field = b.value(u"field").toString().trimmed().toLower();
        // Tells a missing label from an empty one: missing leaves the optional unset and leads to
        // the field's caption, "" means no label.
        if (b.contains(u"label"))
            box.label = b.value(u"label").toString();
        if (b.contains(u"kind")) {
            const std::optional<Kind> k = kindNamed(b.value(u"kind").toString().trimmed().toLower());
            if (!k)
                return fail(QStringLiteral("šifarnik %1: nepoznata vrsta okvira \"%2\"").arg(d.form, b.value(u"kind").toString()));
            box.kind = *k;
        }
        box.sameRow = b.value(u"samerow").toBool(false);
        box.readonly = b.value(u"readonly").toBool(false);
        box.heading = b.value(u"heading").toString();
        box.lead = b.value(u"lead").toString();
        box.text = b.value(u"text").toString();
        for (const QJsonValue& ov : b.value(u"options").toArray()) {
            if (ov.isArray()) {
                const QJsonArray pair = ov.toArray();
                const QJsonValue code = pair.at(1);
                // The code keeps its JSON type: ["OSTALO", "O"] stores the text "O", ["Da", 1] the
                // integer 1. A plain string below serves as both caption and code.
                box.options << Option{pair.at(0).toString(),
                                      code.isDouble() ? Value(static_cast<long long>(code.toInteger())) : Value(code.toString())};
            } else {
                box.options << Option{ov.toString(), Value(ov.toString())};
            }
        }
        // Checking the stated kind is enough, because kindOf does not turn a ByField box into
        // either of these two.
        if ((box.kind == Kind::OptionGroup || box.kind == Kind::DropDown) && box.options.isEmpty())
            return fail(QStringLiteral("šifarnik %1: okvir \"%2\" traži \"options\"").arg(d.form, box.field));
        d.boxes << box;
    }
    return d;
}

// A file that cannot be opened or parsed is skipped and the others still load. The error keeps the
// last failure and is not cleared here, so the caller should pass an empty string and look at it
// even when descriptors come back.
QList<CodeListDescriptor> CodeListDescriptor::loadFolder(const QString& folder, QString* error)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order; sorting by path makes the result the same on each
    // run.
    files.sort();
    QList<CodeListDescriptor> out;
    for (const QString& path : std::as_const(files)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Ne mogu pročitati %1.").arg(path);
            continue;
        }
        QString err;
        if (std::optional<CodeListDescriptor> d = parse(f.readAll(), &err))
            out << *d;
        else if (error)
            *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), err);
    }
    return out;
}

// A stated kind wins over the field's type; a null field gives text.
CodeListDescriptor::Kind CodeListDescriptor::kindOf(const Box& box, const platform::FieldDef* field)
{
    if (box.kind != Kind::ByField)
        return box.kind;
    if (field && field->type == platform::FieldType::Logical)
        return Kind::Check;
    if (field && field->type == platform::FieldType::Memo)
        return Kind::Edit;
    return Kind::Text;
}

} // namespace framework
