#pragma once
// The texts of a service in foreign languages (usluge.ino_txt): delimited memo rows
// of a language code (10 characters) and a text (80), each field followed by "/".
// A document in a language takes the text of the first row whose code, trimmed,
// equals the document's code, trimmed; an empty code finds no text.

#include <QString>
#include <optional>

namespace masterdata {

class ForeignText {
public:
    // The text (without trailing blanks) of the first row for the language; nothing
    // when no row has that code or the code is empty.
    static std::optional<QString> find(const QString& inoTxtMemo, const QString& langId);
};

} // namespace masterdata
