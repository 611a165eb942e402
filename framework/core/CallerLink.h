#pragma once
// The caller's side of the caller link: an object that opens forms keeps each in
// a slot named by the link mode ("LINKED", "LOOKUP", "PRINT", "SEARCH",
// "UNDERLAY"); the form it opened registers itself there and empties the slot
// when it goes.

#include <QObject>
#include <QPointer>

namespace framework {

class CallerLink {
public:
    virtual ~CallerLink() = default;
    // The slot of an upper-case link mode; nullptr when the object has none.
    virtual QPointer<QObject>* linkslot(const QString& mode) = 0;

    // The link mode of a clinkmode value: upper-cased and trimmed; with `byPrefix`
    // the first mode the value begins with. Empty when none matches.
    static QString linkmode(const QString& value, bool byPrefix);
    // The object property that holds a mode's callee: "O" + mode + "OBJECT".
    static QString objectproperty(const QString& mode) { return u'O' + mode + QStringLiteral("OBJECT"); }
    // Puts `callee` into the caller's slot of the mode; false when the caller has none.
    static bool registerin(QObject* caller, const QString& mode, QObject* callee);
    // Empties the caller's slot of the mode when it still holds `callee`.
    static void unregisterfrom(QObject* caller, const QString& mode, QObject* callee);
};

} // namespace framework
