#pragma once
// The settings text (ini string): lines of name=expression, ";" comments and
// <section> ... </section> blocks. Parsing evaluates every expression with the
// bounded expression evaluator; nothing in a setting is ever run.
//
// Settings arrays are two columns, [name, value]; only the first n rows (n being
// the count returned) carry a setting, the rows after them are empty.

#include "framework/expr/ExprContext.h"
#include "framework/expr/ExprError.h"
#include "framework/core/ValueArray.h"

#include <QStringList>

namespace framework {

class IniString {
public:
    // A value that could not be evaluated: its row keeps the name with false.
    struct EvalError {
        QString name;
        ExprError error;
    };

    // The settings of `tcinistr` (of section `tcsectname` when it names one, with or
    // without its angle brackets) into `taretarray`; their count. -1 when the array
    // is missing or the text is empty (blanks and line breaks only), and 0 when the
    // section is missing or not closed: in both cases the array is left as it was.
    // Names in the values are read through `context`; `errors` receives the values
    // that could not be evaluated. `tcvarname` has no effect.
    static int ParseIniStr(const QString& tcinistr, const QString& tcsectname, const QString& tcvarname,
                           ValueArray* taretarray, const ExprContext* context = nullptr,
                           QList<EvalError>* errors = nullptr);

    // The same over lines given one by one; section lines are matched untrimmed.
    static int ParseIniArray(const QStringList& tainiarray, const QString& tcsectname, const QString& tcvarname,
                             ValueArray* taretarray, const ExprContext* context = nullptr,
                             QList<EvalError>* errors = nullptr);

    // The lines of the section (or of the whole text), trimmed and unfiltered, into a
    // one-column array; their count, or -1 as ParseIniStr.
    static int IniToArray(const QString& tcinistr, const QString& tcsectname, const QString& tcvarname,
                          ValueArray* taretarray);

    // The ini string of a settings array: NAME=display text per row, trailing blanks
    // removed, joined by a carriage return.
    static QString arraytoini(const ValueArray& tasource,
                              const platform::SessionSettings& settings = platform::SessionSettings::setBlock());

    // The lines of a text: a carriage return, a line feed or both end a line.
    static QStringList splitLines(const QString& text);

private:
    // The lines between the section's opening and closing lines (all lines when no
    // section is asked for); false when the section is missing or not closed.
    static bool sectionRange(const QStringList& lines, const QString& section, bool trimmedMarkers,
                             qsizetype* first, qsizetype* end);
    static QString sectionName(const QString& tcsectname);
    static int parseLines(const QStringList& lines, const QString& section, bool trimmedMarkers,
                          ValueArray* taretarray, const ExprContext* context, QList<EvalError>* errors);
};

} // namespace framework
