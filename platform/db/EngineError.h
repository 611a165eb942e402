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
        Disconnected,     // the server or the file cannot be reached; the next operation tries again
        Damaged,          // the database file is damaged: nothing is written to it any more
        Database,         // any other fault of the database (the technical text is in EngineLog)
    };
    Code code = Code::None;
    QString message;      // Croatian, for the clerk: never SQL or field values

    bool ok() const { return code == Code::None; }
    static EngineError none() { return {}; }
};

} // namespace platform
