#include "shell/ReportEnvironment.h"

#include <QRegularExpression>
#include <algorithm>

namespace shell {

namespace {

QStringList trimmedLines(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        out << l.trimmed();
    return out;
}

// Replaces the first line that begins with `key`, else adds `line` at the end.
void put(QStringList& lines, const QString& key, const QString& line)
{
    for (QString& l : lines)
        if (l.startsWith(key)) {
            l = line;
            return;
        }
    lines << line;
}

} // namespace

QStringList ReportEnvironment::overlay(const QStringList& layout, const QString& obrData, const QString& printer,
                                       int copies)
{
    QStringList lines;
    for (const QString& l : layout)
        lines << l.trimmed();
    for (const QString& l : trimmedLines(obrData)) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq < 0)
            continue;
        put(lines, l.left(eq + 1), l);
    }
    put(lines, QStringLiteral("DEVICE="), QStringLiteral("DEVICE=") + printer.trimmed());
    put(lines, QStringLiteral("COPIES="), QStringLiteral("COPIES=") + QString::number(std::max(copies, 1)));
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(u"OUTPUT=")) {
            lines.removeAt(i);
            break;
        }
    QStringList kept;
    for (const QString& l : std::as_const(lines))
        if (l.contains(u'='))
            kept << l;
    return kept;
}

} // namespace shell
