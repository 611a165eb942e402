#pragma once
// The narrow view of a caller that a stored script gets: its properties, the fields
// of the current rows of its aliases, reading other tables, and messages to the clerk.
// Implemented by the caller; scriptObject() makes the script's argument of it.
//
// In the script (the argument arrives as `...`):
//   local form = ...
//   form:property("citem_id")             -> value, error when there is no such property
//   form:field("alias", "field")          -> value of the current row, error when unknown
//   form:setfield("alias", "field", v)    -> nothing; the host's refusal is an error
//   form:find("table", "field", v)        -> the first row where field = v, as a table
//                                            keyed by lower-case field names, or nil
//   form:message("text")                  -> shows the text to the clerk
//
// Values cross as: empty -> nil; text -> string; logical -> boolean; dates -> "dd.mm.yyyy"
// (date and time: "dd.mm.yyyy hh:mm:ss"; the blank date -> nil); a whole number without
// decimals -> integer; a number with decimals -> its exact text with "." as the point
// ("1234.50"), so that amounts never pass through binary floating point. Scripts compare
// or compute such amounts with tonumber(), and give amounts back as text where they must
// stay exact. Back to the host: nil -> empty, boolean -> logical, string -> text (the host
// converts it to the field's kind), integer -> exact number, float -> number from its
// text to 15 significant digits.

#include "platform/db/Record.h"
#include "platform/script/ScriptObject.h"

#include <optional>

namespace platform {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // citem_id, coper_id, modes ...; nullopt when the caller has no such property.
    virtual std::optional<Value> property(const QString& name) = 0;
    // A field of the alias's current row; nullopt when there is no such alias or field.
    virtual std::optional<Value> field(const QString& alias, const QString& field) = 0;
    // Writes a field of the alias's current row; false with *error set when refused.
    virtual bool setField(const QString& alias, const QString& field, const Value& value,
                          QString* error) = 0;
    // Reads only: the first row of table (an open alias or a table name) whose field
    // equals value; nullopt when there is none.
    virtual std::optional<Record> find(const QString& table, const QString& field,
                                       const Value& value) = 0;
    virtual void message(const QString& text) = 0;

    // The functions above under their script names; a caller may add more to it.
    ScriptObject scriptObject();
};

} // namespace platform
