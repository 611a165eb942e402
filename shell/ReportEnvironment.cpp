/*
 * Works on printer settings held as KEY=value lines. read extracts them from a layout for the
 * dialog, promptlines writes a fresh set, and overlay merges three sources, the later ones
 * winning. The two directions match keys differently: read looks for a word in the upper-cased
 * line, overlay for the exact key at the start of a line.
 */
#include "shell/ReportEnvironment.h"

#include <QRegularExpression>
#include <algorithm>

namespace shell {

namespace {

QStringList trimmedLines(const QString& text)
{
    QStringList out;
    // The pair \r\n stands first in the pattern, so a Windows line end splits once and leaves no
    // empty line behind.
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        out << l.trimmed();
    return out;
}

// Replaces the first line that begins with `key`, else adds `line` at the end.
void put(QStringList& lines, const QString& key, const QString& line)
{
    for (QString& l : lines)
        if (l.startsWith(key)) {
            // Only the first line with the key is replaced, in its own place; later ones with the
            // same key stay as they are.
            l = line;
            return;
        }
    lines << line;
}

// The whole number a text begins with (blanks and a sign before it); 0 for none.
int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    qint64 n = 0;
    // Digits are taken while n is below 100000000, so at most 999999999 results and the cast to
    // int cannot overflow: "1234567890" gives 123456789, and "9 pt" gives 9.
    for (; i < t.size() && t[i].isDigit() && n < 100000000; ++i)
        n = n * 10 + t[i].digitValue();
    return int(negative ? -n : n);
}

} // namespace

ReportEnvironment::Settings ReportEnvironment::read(const QStringList& lines)
{
    // A setting that no line gives stays unset, which is not the same as 0: "COPIES=" sets copies
    // to 0.
    Settings s;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString upper = line.toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (upper.contains(u"DEVICE"))
            s.device = value;
        else if (upper.contains(u"ORIENTATION"))
            s.orientation = leadingNumber(value);
        else if (upper.contains(u"PAPERSIZE"))
            s.paperSize = leadingNumber(value);
        else if (upper.contains(u"COPIES"))
            s.copies = leadingNumber(value);
        else if (upper.contains(u"DEFAULTSOURCE"))
            s.defaultSource = leadingNumber(value);
    }
    return s;
}

QStringList ReportEnvironment::promptlines(int orientation, int paperSize, int copies, int defaultSource)
{
    return {QStringLiteral("ORIENTATION=%1").arg(orientation), QStringLiteral("PAPERSIZE=%1").arg(paperSize),
            QStringLiteral("COPIES=%1").arg(copies), QStringLiteral("DEFAULTSOURCE=%1").arg(defaultSource)};
}

QStringList ReportEnvironment::overlay(const QStringList& layout, const QString& obrData, const QString& printer,
                                       int copies)
{
    // The lines are trimmed before the merge because put compares from the first character; an
    // indented key would not be found.
    QStringList lines;
    for (const QString& l : layout)
        lines << l.trimmed();
    for (const QString& l : trimmedLines(obrData)) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0)
            continue;
        // The key includes its "=", so "PAPER=" does not replace a line "PAPERSIZE=9".
        put(lines, l.left(eq + 1), l);
    }
    // The run's printer and copies come after the row's settings and so override both the layout
    // and the row.
    put(lines, QStringLiteral("DEVICE="), QStringLiteral("DEVICE=") + printer.trimmed());
    put(lines, QStringLiteral("COPIES="), QStringLiteral("COPIES=") + QString::number(std::max(copies, 1)));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(u"OUTPUT=")) {
            lines.removeAt(i);
            // The loop ends right after the removal, so the shifted indexes are not used again.
            break;
        }
    QStringList kept;
    for (const QString& l : std::as_const(lines))
        if (l.contains(u'='))
            kept << l;
    return kept;
}

} // namespace shell
