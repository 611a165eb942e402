#pragma once
// Reads "dashboard.xml" into a DashboardModel. Each element goes to a handler
// chosen by its `class` attribute or, without one, by the name its parent passes;
// an element without a handler is skipped with everything inside it. An error
// while building a navigator, folder, button, toolbar, menu, pad or item becomes
// one line of DashboardModel::messages and skips the rest of that element; a text
// that is no XML document, or an error of the root's handler, is fatal.

#include "shell/DashboardModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace shell {

class DashboardLoader {
public:
    static QString fileName() { return QStringLiteral("dashboard.xml"); }

    // The path of "dashboard.xml" in the first of the folders that holds it; ""
    // when none does.
    static QString locate(const QStringList& folders);

    // Builds what the document describes into model. False, with the message in
    // *fatal, when the loader or the root's handler fails: the program then ends.
    static bool read(const QString& text, DashboardModel& model, QString* fatal = nullptr);
    static bool read(const QByteArray& document, DashboardModel& model, QString* fatal = nullptr);
    static bool readFile(const QString& path, DashboardModel& model, QString* fatal = nullptr);

    // The handler an element gets: "library.class" in lower case, or "" when that
    // library holds no such handler. classValue is the element's `class` attribute
    // (hasClass false when it has none), askerLibrary the library of the handler
    // that asks, handlerName the name that handler passes.
    static QString handlerFor(bool hasClass, const QString& classValue, const QString& askerLibrary,
                              const QString& handlerName);

    // The clean-up of every attribute value that a handler reads: double quotes
    // dropped, blanks trimmed at both ends.
    static QString cleanValue(const QString& raw);

    // Whether a name can name an object: a letter or "_", then letters, digits and
    // "_", at most 128 characters.
    static bool isObjectName(const QString& name);

    class Build;   // the handlers
};

} // namespace shell
