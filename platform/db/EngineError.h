#pragma once
// What went wrong in the last operation of the table engine.

#include <QString>

namespace platform {

struct EngineError {
    enum class Code {
        None,
        UnknownTable,
        UnknownField,
        UnknownAlias,
        UnknownTag,
        ValueTooWide,     // a number wider than its field
        BadValue,         // a value of the wrong kind, or a text that does not parse
        Conflict,         // the row was changed or deleted on another workstation
        NoCurrentRow,
        Busy,             // the database is locked by another workstation
        Duplicate,        // a second row with the key of a unique tag
        Database,         // any other fault of the database
    };
    Code code = Code::None;
    QString message;      // Croatian, for the clerk

    bool ok() const { return code == Code::None; }
    static EngineError none() { return {}; }
};

} // namespace platform
