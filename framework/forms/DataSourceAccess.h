#pragma once
// What a control asks of its form's form set when it edits or moves an alias of
// the form's data session itself, not through the form set's own tasks: an edit
// marks the form and the data source edited; a move is refused while the form set
// forbids navigation of that data source (its pending edits would otherwise be
// left behind on another row), and after one the child aliases of its "M" rules
// follow. A stand-alone form has no form set and nothing to refuse.

#include <QString>

namespace framework {

class xfrmstd;

class DataSourceAccess {
public:
    // The caption mark "* " and, for a data source in browse mode, data mode 1 (edit)
    // and navigation off.
    static void markedited(xfrmstd* form, const QString& alias);
    // False while the form set forbids navigation of that data source.
    static bool maymove(xfrmstd* form, const QString& alias);
    // After a move of the alias: the children of its "M" rules go to their first row.
    static void moved(xfrmstd* form, const QString& alias);
};

} // namespace framework
