/*
 * Splits the text of a record condition into its FOR and WHILE parts and reads the scope, giving a
 * ReportSelection or a message. keywords() finds where the clauses begin, and parse() cuts the
 * text between those places. Conditions are not checked as expressions, and the page range keeps
 * its defaults.
 */
#include "platform/report/ReportSelection.h"

#include <QList>
#include <QStringList>

namespace platform {

namespace {

bool isWordChar(QChar c)
{
    // The dot and underscore count as part of a word, so a field such as t.for or for_date is not
    // taken for a keyword.
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

struct Keyword {
    qsizetype at;
    bool isFor;
};

// FOR and WHILE as whole words outside quoted text.
QList<Keyword> keywords(const QString& t)
{
    QList<Keyword> r;
    // The character that ends the current quoted text, null outside one. An unclosed quote hides
    // all keywords after it.
    QChar close;
    for (qsizetype i = 0; i < t.size(); ++i) {
        QChar c = t[i];
        if (!close.isNull()) {
            if (c == close)
                close = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            close = c;
            continue;
        }
        if (c == u'[') {
            close = u']';
            continue;
        }
        if (i > 0 && isWordChar(t[i - 1]))
            continue;
        for (auto [word, isFor] : {std::pair{QStringView(u"FOR"), true}, std::pair{QStringView(u"WHILE"), false}}) {
            qsizetype end = i + word.size();
            if (QStringView(t).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
                && (end == t.size() || !isWordChar(t[end])))
                r.append({i, isFor});
        }
    }
    return r;
}

} // namespace

std::optional<ReportSelection> ReportSelection::parse(const QString& forWhile, const QString& scope, QString* error)
{
    auto fail = [&](const QString& m) {
        if (error)
            *error = m;
        return std::nullopt;
    };
    ReportSelection s;
    const QString t = forWhile.trimmed();
    const QList<Keyword> kw = keywords(t);
    if (!t.isEmpty() && (kw.isEmpty() || kw.first().at != 0))
        return fail(QStringLiteral("Uvjet zapisa mora početi s FOR ili WHILE: \"%1\".").arg(t));
    for (qsizetype k = 0; k < kw.size(); ++k) {
        const qsizetype start = kw[k].at + (kw[k].isFor ? 3 : 5);
        // A condition runs to the next keyword or the end: in "FOR a=1 WHILE b=2" the keywords are
        // at 0 and 8, so FOR gets characters 3 to 7, trimmed to "a=1".
        const qsizetype end = k + 1 < kw.size() ? kw[k + 1].at : t.size();
        QString cond = t.mid(start, end - start).trimmed();
        QString& slot = kw[k].isFor ? s.forCondition : s.whileCondition;
        const char* word = kw[k].isFor ? "FOR" : "WHILE";
        if (cond.isEmpty())
            return fail(QStringLiteral("Iza %1 nedostaje uvjet: \"%2\".").arg(QLatin1String(word), t));
        // Empty conditions were refused above, so a filled slot can only mean a repeated keyword.
        if (!slot.isEmpty())
            return fail(QStringLiteral("%1 je naveden dvaput: \"%2\".").arg(QLatin1String(word), t));
        slot = cond;
    }

    const QStringList parts = scope.simplified().split(u' ', Qt::SkipEmptyParts);
    const QString word = parts.value(0).toUpper();
    auto bad = [&] { return fail(QStringLiteral("Neispravan opseg zapisa: \"%1\".").arg(scope.trimmed())); };
    if (parts.isEmpty()) {
        s.scope = Scope::Default;
    } else if ((word == u"ALL" || word == u"REST") && parts.size() == 1) {
        s.scope = word == u"ALL" ? Scope::All : Scope::Rest;
    } else if ((word == u"NEXT" || word == u"RECORD") && parts.size() == 2) {
        bool ok = false;
        s.count = parts[1].toLongLong(&ok);
        // Zero is accepted; a negative or unreadable number is refused.
        if (!ok || s.count < 0)
            return bad();
        s.scope = word == u"NEXT" ? Scope::Next : Scope::Record;
    } else {
        return bad();
    }
    return s;
}

} // namespace platform
