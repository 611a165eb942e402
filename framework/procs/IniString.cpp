/*
 * Turns settings text into rows of names and evaluated values, and writes such rows back as text.
 * Parsing goes one way: the text is split into lines, the section name is stripped of brackets,
 * the section's line range is found, and the lines in it are evaluated one by one into the
 * caller's array. The array is resized just when that range holds lines, so earlier exits leave it
 * alone. No state is kept between calls.
 */
#include "framework/procs/IniString.h"

#include "framework/expr/ExprFunctions.h"
#include "framework/expr/Expression.h"

namespace framework {

using platform::Value;

namespace {

bool isEmptyText(const QString& s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

} // namespace

QStringList IniString::splitLines(const QString& text)
{
    // A line break at the very end adds no empty line, but breaks in a row do: "a\r\rb\r" gives
    // "a", "" and "b".
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The pair "\r\n" is one break; without this step it would yield an extra empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString IniString::sectionName(const QString& tcsectname)
{
    QString name = tcsectname;
    // Brackets go wherever they stand, so "<Main>" and "Main" ask for the same section, and "<>"
    // asks for the whole text.
    name.remove(u'<').remove(u'>');
    return name.trimmed();
}

bool IniString::sectionRange(const QStringList& lines, const QString& section, bool trimmedMarkers,
                             qsizetype* first, qsizetype* end)
{
    if (section.isEmpty()) {
        *first = 0;
        *end = lines.size();
        return true;
    }
    // Markers are matched by case and as a prefix, so text after the closing bracket on a marker
    // line is ignored.
    const QString open = u'<' + section + u'>';
    const QString close = QStringLiteral("</") + section + u'>';
    auto line = [&](qsizetype i) { return trimmedMarkers ? lines[i].trimmed() : lines[i]; };
    qsizetype i = 0;
    while (i < lines.size() && !line(i).startsWith(open))
        ++i;
    if (i == lines.size())
        return false;
    qsizetype j = i + 1;
    while (j < lines.size() && !line(j).startsWith(close))
        ++j;
    if (j == lines.size())
        return false;
    *first = i + 1;
    *end = j;
    return true;
}

int IniString::parseLines(const QStringList& lines, const QString& section, bool trimmedMarkers,
                          ValueArray* taretarray, const ExprContext* context, QList<EvalError>* errors)
{
    qsizetype first = 0, end = 0;
    if (!sectionRange(lines, section, trimmedMarkers, &first, &end))
        return 0;
    if (end <= first)
        return 0;
    // every row after the settings is empty, whatever the array held before
    taretarray->reset(int(end - first), 2);
    // One shared empty context serves calls that pass none.
    static const ExprContext noNames;
    const ExprContext& ctx = context ? *context : noNames;
    int n = 0;
    for (qsizetype i = first; i < end; ++i) {
        const QString line = lines[i].trimmed();
        // Within a section a line such as "<x>=1" is skipped as a marker; over the whole text it
        // is read as a setting.
        if (!section.isEmpty() && line.startsWith(u'<'))
            continue;
        if (line.startsWith(u';'))
            continue;
        // The first "=" divides the line, so "a=b=c" is the name "a" with the expression "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        ExprResult r = Expression::evaluate(line.mid(eq + 1).trimmed(), ctx);
        if (!r.ok() && errors)
            errors->append({name, r.error});
        // Rows are packed by n, not by line: five lines with two settings give five rows, the
        // first two filled. A repeated name gets a row of its own.
        taretarray->set(n, 0, Value(name));
        taretarray->set(n, 1, r.ok() ? r.value : Value(false));
        ++n;
    }
    return n;
}

int IniString::ParseIniStr(const QString& tcinistr, const QString& tcsectname, const QString&,
                           ValueArray* taretarray, const ExprContext* context, QList<EvalError>* errors)
{
    if (!taretarray || isEmptyText(tcinistr))
        return -1;
    return parseLines(splitLines(tcinistr), sectionName(tcsectname), true, taretarray, context, errors);
}

int IniString::ParseIniArray(const QStringList& tainiarray, const QString& tcsectname, const QString&,
                             ValueArray* taretarray, const ExprContext* context, QList<EvalError>* errors)
{
    if (!taretarray)
        return -1;
    return parseLines(tainiarray, sectionName(tcsectname), false, taretarray, context, errors);
}

int IniString::IniToArray(const QString& tcinistr, const QString& tcsectname, const QString&,
                          ValueArray* taretarray)
{
    if (!taretarray || isEmptyText(tcinistr))
        return -1;
    const QStringList lines = splitLines(tcinistr);
    qsizetype first = 0, end = 0;
    if (!sectionRange(lines, sectionName(tcsectname), true, &first, &end) || end <= first)
        return 0;
    // Comments and blank lines count here, so the row count and the result agree.
    taretarray->reset(int(end - first), 1);
    for (qsizetype i = first; i < end; ++i)
        taretarray->set(int(i - first), 0, Value(lines[i].trimmed()));
    return int(end - first);
}

QString IniString::arraytoini(const ValueArray& tasource, const platform::SessionSettings& settings)
{
    QStringList lines;
    for (int r = 0; r < tasource.rows(); ++r) {
        const Value& name = tasource.at(r, 0);
        const QString n = name.isText() ? name.text() : (name.isEmptyKind() ? QString() : settings.toText(name));
        QString line = n.trimmed().toUpper() + u'=' + ExprFunctions::displayText(tasource.at(r, 1), settings);
        qsizetype k = line.size();
        // The cut runs over the finished line, so a value of blanks leaves just "NAME=".
        while (k > 0 && line[k - 1] == u' ')
            --k;
        line.truncate(k);
        lines.append(line);
    }
    return lines.join(u'\r');
}

} // namespace framework
