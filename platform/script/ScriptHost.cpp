/*
 * Offers a caller's ScriptHost to a script as named functions. Each one checks its arguments,
 * calls the matching virtual method and turns the outcome into a result. Missing properties or
 * fields and refused writes are thrown as ScriptError, whose message becomes the script's error.
 */
#include "platform/script/ScriptHost.h"

#include "platform/script/ScriptError.h"

namespace platform {

namespace {

// Argument i (from 0) of function fn as text; numbers are taken as their text.
QString textArg(const QList<Value>& args, int i, const char* fn)
{
    // A missing argument counts as an empty value, so it ends in the same error as one of the
    // wrong kind.
    const Value v = i < args.size() ? args[i] : Value();
    if (v.isText())
        return v.text();
    if (v.isNumber())
        return v.number().toString();
    throw ScriptError(QStringLiteral("Funkcija %1 traži tekst kao %2. argument.")
                          .arg(QString::fromLatin1(fn))
                          .arg(i + 1));
}

Value valueArg(const QList<Value>& args, int i)
{
    return i < args.size() ? args[i] : Value();
}

} // namespace

ScriptObject ScriptHost::scriptObject()
{
    ScriptObject o;
    // The functions keep a pointer to this host, so it must outlive the returned object and its
    // copies.
    o.add(QStringLiteral("property"), [this](const QList<Value>& a) -> ScriptObject::Result {
        const QString name = textArg(a, 0, "property");
        std::optional<Value> v = property(name);
        if (!v)
            throw ScriptError(QStringLiteral("Svojstvo \"%1\" ne postoji.").arg(name));
        return *v;
    });
    o.add(QStringLiteral("field"), [this](const QList<Value>& a) -> ScriptObject::Result {
        const QString alias = textArg(a, 0, "field");
        const QString name = textArg(a, 1, "field");
        std::optional<Value> v = field(alias, name);
        if (!v)
            throw ScriptError(QStringLiteral("Polje \"%1.%2\" ne postoji.").arg(alias, name));
        return *v;
    });
    o.add(QStringLiteral("setfield"), [this](const QList<Value>& a) -> ScriptObject::Result {
        const QString alias = textArg(a, 0, "setfield");
        const QString name = textArg(a, 1, "setfield");
        QString error;
        // With the third argument left out, an empty value is passed on to be written.
        if (!setField(alias, name, valueArg(a, 2), &error)) {
            // A host may refuse without giving a reason; the script still gets a message naming
            // the field.
            if (error.isEmpty())
                error = QStringLiteral("Polje \"%1.%2\" se ne može upisati.").arg(alias, name);
            throw ScriptError(error);
        }
        return {};
    });
    o.add(QStringLiteral("find"), [this](const QList<Value>& a) -> ScriptObject::Result {
        const QString table = textArg(a, 0, "find");
        const QString name = textArg(a, 1, "find");
        std::optional<Record> row = find(table, name, valueArg(a, 2));
        // Finding no row is an ordinary outcome, not an error: the script gets nil and can test
        // for it.
        if (!row)
            return {};
        return *row;
    });
    o.add(QStringLiteral("message"), [this](const QList<Value>& a) -> ScriptObject::Result {
        message(textArg(a, 0, "message"));
        return {};
    });
    return o;
}

} // namespace platform
