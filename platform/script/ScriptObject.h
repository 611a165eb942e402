#pragma once
// The object a script gets as its argument: named functions implemented in C++.
// The script calls them as methods, object:name(...); object.name(...) works too.

#include "platform/db/Record.h"

#include <QList>
#include <functional>
#include <variant>

namespace platform {

class ScriptObject {
public:
    // What a function gives back: nothing (nil), one value, one row (a table keyed by
    // the lower-case field names) or a list of rows.
    using Result = std::variant<std::monostate, Value, Record, QList<Record>>;
    // Gets the script's arguments (without the object itself). Refuses by throwing
    // ScriptError: the message becomes an error of the script at the calling line.
    using Function = std::function<Result(const QList<Value>& args)>;

    struct Entry {
        QString name;
        Function function;
    };

    // Adds a function, or replaces the one of the same name.
    void add(const QString& name, Function function);
    const QList<Entry>& functions() const { return functions_; }

private:
    QList<Entry> functions_;
};

} // namespace platform
