/*
 * Turns the text of an expression into a flat list of tokens in one left-to-right pass, closed by
 * an End token the parser can stop at. Constants become values here, so a bad date or a number out
 * of range fails before any parsing. A point may belong to a number, a dotted word such as .AND.
 * or an alias.field pair; the helpers look ahead to tell these apart, and the order of the
 * branches in the loop settles the rest.
 */
#include "framework/expr/ExprLexer.h"

#include "platform/db/SessionSettings.h"

#include <QRegularExpression>

namespace framework {

using platform::Value;
using Type = ExprLexer::Token::Type;

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// ASCII digits only, narrower than isNameChar, which takes digits of other scripts too. Such a
// digit can stand inside a name but can't start a number.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The word between points at `i` (text[i] == '.'): returns its end (the closing
// point) or -1 when the point opens no dotted word.
qsizetype dottedWordEnd(QStringView text, qsizetype i)
{
    // For ".T." at i = 0 the scan stops at j = 2, the closing point, and returns 2. ".." has no
    // letters and ".T" no closing point, so both give -1.
    qsizetype j = i + 1;
    while (j < text.size() && text[j].isLetter())
        ++j;
    if (j == i + 1 || j >= text.size() || text[j] != u'.')
        return -1;
    return j;
}

// Tells .AND. from an alias point: a word between two points counts as an operator or constant
// only when it is in this list, in any case.
bool isDottedKeyword(QStringView word)
{
    static const char* const words[] = {"AND", "OR", "NOT", "T", "F", "NULL"};
    for (const char* w : words)
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

ExprError syntax(const QString& message, int position)
{
    return ExprError::make(ExprError::Code::Syntax, message, position);
}

} // namespace

// Returns nullopt for content that is no valid date, which tokenize reports as an error. Blank
// content is not a failure: it gives a value holding a null QDate.
std::optional<Value> ExprLexer::dateLiteral(QStringView content)
{
    const QString in = content.trimmed().toString();
    // Separators and blanks are removed just to test for emptiness, so "  .  .  " and a lone "^"
    // also count as the empty date. The parsing below works on the trimmed text with its marks
    // intact.
    static const QRegularExpression marks(QStringLiteral("[\\s./:\\-^]"));
    QString rest = in;
    rest.remove(marks);
    if (rest.isEmpty())
        return Value(QDate());
    if (in.startsWith(u'^')) {
        static const QRegularExpression strict(QStringLiteral(
            "^\\^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[\\sT,]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
        auto m = strict.match(in);
        if (!m.hasMatch())
            return std::nullopt;
        // The pattern checks digit counts, not the calendar: ^2024-02-30 matches and is rejected
        // here as invalid.
        QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!d.isValid())
            return std::nullopt;
        if (m.captured(4).isEmpty())
            return Value(d);
        // When the seconds are left out, group 6 is empty and toInt gives 0, so 10:05 becomes
        // 10:05:00.
        QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!t.isValid())
            return std::nullopt;
        return Value(QDateTime(d, t));
    }
    // Built on the first call that gets here and shared afterwards. Literals are read by these
    // settings, not by ones passed in by the caller.
    static const platform::SessionSettings block = platform::SessionSettings::setBlock();
    // A colon is what marks the content as having a time; without one the result is a plain date.
    if (in.contains(u':')) {
        auto dt = block.textToDateTime(in);
        return dt ? std::optional<Value>(Value(*dt)) : std::nullopt;
    }
    auto d = block.textToDate(in);
    return d ? std::optional<Value>(Value(*d)) : std::nullopt;
}

// On failure `out` keeps the tokens read so far and has no End token, so callers must not parse
// it. `error` is written on failure only.
bool ExprLexer::tokenize(QStringView text, std::vector<Token>* out, ExprError* error)
{
    out->clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // For tokens without a value. It also moves `i` past the token, so the cases below need no
    // step of their own.
    auto push = [&](Type t, qsizetype at, qsizetype len) {
        Token tok;
        tok.type = t;
        tok.position = int(at + 1);
        out->push_back(std::move(tok));
        i = at + len;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int pos = int(i + 1);
        // A null QChar at the end of the text, which matches none of the second characters tested
        // below.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();

        // Must come before the test for a point, or .5 would be refused as a broken dotted word.
        if (isDigit(c) || (c == u'.' && isDigit(next))) {
            qsizetype j = i;
            while (j < n && isDigit(text[j]))
                ++j;
            // The point joins the number only when a digit follows. In 1.AND.2 the number ends at
            // 1 and .AND. is left for the next round; 1.2.3 gives the two literals 1.2 and .3,
            // which the parser then rejects.
            if (j + 1 < n && text[j] == u'.' && isDigit(text[j + 1])) {
                ++j;
                while (j < n && isDigit(text[j]))
                    ++j;
            }
            std::optional<platform::Decimal> d;
            try {
                d = platform::Decimal::parse(text.mid(i, j - i));
            } catch (const std::exception&) {
                d.reset();
            }
            // A parse that throws and one that yields nothing end in the same overflow error.
            if (!d) {
                *error = ExprError::make(ExprError::Code::Overflow,
                                         QStringLiteral("Broj %1 je izvan raspona.").arg(text.mid(i, j - i)), pos);
                return false;
            }
            Token tok;
            tok.type = Type::Literal;
            tok.position = pos;
            tok.literal = Value(*d);
            out->push_back(std::move(tok));
            i = j;
            continue;
        }

        if (c == u'.') {
            qsizetype end = dottedWordEnd(text, i);
            QStringView word = end < 0 ? QStringView() : text.mid(i + 1, end - i - 1);
            if (end < 0 || !isDottedKeyword(word)) {
                *error = syntax(QStringLiteral("Neočekivan znak '.' na mjestu %1.").arg(pos), pos);
                return false;
            }
            Token tok;
            tok.position = pos;
            const QString w = word.toString().toUpper();
            if (w == u"AND")
                tok.type = Type::And;
            else if (w == u"OR")
                tok.type = Type::Or;
            else if (w == u"NOT")
                tok.type = Type::Not;
            else {
                tok.type = Type::Literal;
                // Only T, F and NULL are left at this point. NULL gives the empty value; the
                // comparison gives true for T and false for F.
                tok.literal = w == u"NULL" ? Value() : Value(w == u"T");
            }
            out->push_back(std::move(tok));
            i = end + 1;
            continue;
        }

        // The text runs to the first closing mark; there is no escape. A quote inside needs
        // another delimiter, as in "it's", and brackets don't nest.
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = text.indexOf(close, i + 1);
            if (j < 0) {
                *error = syntax(QStringLiteral("Tekst započet na mjestu %1 nije zatvoren.").arg(pos), pos);
                return false;
            }
            Token tok;
            tok.type = Type::Literal;
            tok.position = pos;
            tok.literal = Value(text.mid(i + 1, j - i - 1).toString());
            out->push_back(std::move(tok));
            i = j + 1;
            continue;
        }

        if (c == u'{') {
            qsizetype j = text.indexOf(u'}', i + 1);
            if (j < 0) {
                *error = syntax(QStringLiteral("Datum započet na mjestu %1 nije zatvoren.").arg(pos), pos);
                return false;
            }
            auto v = dateLiteral(text.mid(i + 1, j - i - 1));
            if (!v) {
                *error = syntax(QStringLiteral("Neispravan datum na mjestu %1.").arg(pos), pos);
                return false;
            }
            Token tok;
            tok.type = Type::Literal;
            tok.position = pos;
            tok.literal = *v;
            out->push_back(std::move(tok));
            i = j + 1;
            continue;
        }

        if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && isNameChar(text[j]))
                ++j;
            Token tok;
            tok.type = Type::Name;
            tok.position = pos;
            tok.name = text.mid(i, j - i).toString().toLower();
            // alias.field, unless the point opens .AND., .OR., .NOT. and the like
            if (j + 1 < n && text[j] == u'.' && isNameStart(text[j + 1])) {
                qsizetype end = dottedWordEnd(text, j);
                // In kupac.and.x the word is closed by a point and is a keyword, so the name ends
                // at kupac. In kupac.and there is no closing point, so it is read as a field of
                // that alias.
                if (end < 0 || !isDottedKeyword(text.mid(j + 1, end - j - 1))) {
                    qsizetype k = j + 1;
                    while (k < n && isNameChar(text[k]))
                        ++k;
                    tok.alias = tok.name;
                    tok.name = text.mid(j + 1, k - j - 1).toString().toLower();
                    j = k;
                }
            }
            // The operators also work without points, so a field called and, or or not can be
            // reached only through an alias.
            if (tok.alias.isEmpty()) {
                if (tok.name == u"and")
                    tok.type = Type::And;
                else if (tok.name == u"or")
                    tok.type = Type::Or;
                else if (tok.name == u"not")
                    tok.type = Type::Not;
            }
            out->push_back(std::move(tok));
            i = j;
            continue;
        }

        // Two-character operators are tried before their one-character beginnings. Here `continue`
        // goes on with the outer loop, while `break` falls to the error below.
        switch (c.unicode()) {
        case u'(': push(Type::LParen, i, 1); continue;
        case u')': push(Type::RParen, i, 1); continue;
        case u',': push(Type::Comma, i, 1); continue;
        case u'+': push(Type::Plus, i, 1); continue;
        case u'-': push(Type::Minus, i, 1); continue;
        case u'*': push(Type::Star, i, 1); continue;
        case u'/': push(Type::Slash, i, 1); continue;
        case u'=':
            if (next == u'=')
                push(Type::ExactEq, i, 2);
            else
                push(Type::Eq, i, 1);
            continue;
        case u'<':
            if (next == u'>')
                push(Type::Ne, i, 2);
            else if (next == u'=')
                push(Type::Le, i, 2);
            else
                push(Type::Lt, i, 1);
            continue;
        case u'>':
            if (next == u'=')
                push(Type::Ge, i, 2);
            else
                push(Type::Gt, i, 1);
            continue;
        case u'!':
            if (next == u'=')
                push(Type::Ne, i, 2);
            else
                push(Type::Not, i, 1);
            continue;
        default:
            break;
        }
        *error = syntax(QStringLiteral("Neočekivan znak '%1' na mjestu %2.").arg(c).arg(pos), pos);
        return false;
    }
    // Placed one past the last character, so an error about an incomplete expression points just
    // behind the text.
    Token end;
    end.type = Type::End;
    end.position = int(n + 1);
    out->push_back(std::move(end));
    return true;
}

} // namespace framework
