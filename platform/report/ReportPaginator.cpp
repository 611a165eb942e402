/*
 * Turns a report layout and the records of an open alias into pages of positioned drawing
 * operations. ReportPaginator::run builds a PaginatorRun, which first compiles the bands and
 * expressions, then walks the records; a selected record closes and opens groups and places the
 * detail band. place() renders a band at y_ and breaks the page through endPage and startPage when
 * it does not fit. Sums and counts live in accs_, reached by index from the elements that print
 * them. Texts with the page total are filled in after the walk, when the count is known. A failing
 * step returns false and leaves its message in fault_.
 */
#include "platform/report/ReportPaginator.h"

#include "platform/db/DataSession.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Millimetre slack for comparisons of summed positions, so that a band or word that fills its
// space exactly is not pushed on by rounding error.
constexpr double Epsilon = 1e-6;
// An inch is 25.4 mm and 72 points, so a 9 point font is 3.175 mm high.
constexpr double MmPerPoint = 25.4 / 72.0;

// A compiled expression with what names it in messages.
struct CExpr {
    std::shared_ptr<const ReportExpr> p;
    QString text;
    QString where;   // "redak 12", "FOR", "WHILE"
};

// A layout element made ready for rendering. A field gets its value either from expr or, as an
// automatic column, straight from the cursor through the field index.
struct CElement {
    ReportElement e;
    std::optional<CExpr> expr;
    std::optional<CExpr> printWhen;
    int field = -1;  // a column of <autocolumns>: the start alias's field
    int acc = -1;    // sums and counts: the accumulator
};

struct CBand {
    ReportBand::Kind kind = ReportBand::Kind::Detail;
    int group = -1;
    double height = 0;
    bool stretch = false;
    bool repeat = false;
    std::optional<CExpr> printWhen;
    std::vector<CElement> elements;
};

struct CRelation {
    Cursor* cursor = nullptr;
    int field = -1;
    CExpr expr;
};

// A group with its compiled key. The open flag decides whether startPage repeats the header, so
// the moment it changes matters; see headersFrom and footersFrom.
struct CGroup {
    CExpr key;
    bool newPage = false;
    std::optional<CBand> header;
    std::optional<CBand> footer;
    bool open = false;   // its header is out and its footer not yet
};

// The running value of one sum or count element. Resetting keeps the reset kind, the group and the
// expression and clears just the two totals.
struct Accumulator {
    Decimal sum;
    qint64 count = 0;
    ReportElement::Reset reset = ReportElement::Reset::Report;
    int group = -1;
    std::optional<CExpr> expr;   // none: a count
};

// The output of one band before it has a place on the page: positions are relative to the band.
// The lists ops and templates run in parallel, so whatever appends to one must append to the
// other.
struct Rendered {
    QList<ReportOp> ops;
    QList<QString> templates;    // per op: the text with {pages} still to fill; empty for none
    double height = 0;
};

QString trimRight(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    s.truncate(n);
    return s;
}

// One run of the paginator over the records.
class PaginatorRun {
public:
    // Most arguments are kept as references, so the run must not outlive them. The object holds
    // the state of a single run and is not meant to be used twice.
    PaginatorRun(const ReportLayout& layout, ReportExpressions& expr, const ReportPaginator::TextWidth& width,
                 const QDate& date, DataSession& s, const std::optional<QList<ReportPaginator::Column>>& chosen)
        : layout_(layout), x_(expr), width_(width), date_(date), s_(s), chosen_(chosen)
    {
    }

    // A blank start alias means the one currently selected. The result holds the pages inside the
    // selection's page range, but the whole report is laid out to get them.
    std::optional<ReportDocument> run(const QString& startAlias, const ReportSelection& sel, QString* error)
    {
        sel_ = sel;
        QString alias = startAlias.trimmed().isEmpty() ? s_.selectedAlias() : startAlias.trimmed();
        c_ = alias.isEmpty() ? nullptr : s_.cursor(alias);
        if (!c_) {
            if (error)
                *error = alias.isEmpty() ? QStringLiteral("Izvještaj nema početni alias: nijedan alias nije odabran.")
                                         : QStringLiteral("Početni alias izvještaja \"%1\" nije otvoren.").arg(alias);
            return std::nullopt;
        }
        // The start alias stays selected through compiling and walking, and the earlier selection
        // comes back whether or not these succeed. An empty name means that nothing was selected,
        // which needs selectNone.
        const QString previous = s_.selectedAlias();
        s_.select(c_->alias());
        bool ok = prepare() && walk();
        if (previous.isEmpty())
            s_.selectNone();
        else
            s_.select(previous);
        if (!ok) {
            if (error)
                *error = fault_;
            return std::nullopt;
        }
        ReportDocument d;
        d.title = layout_.title.isEmpty() ? layout_.name : layout_.title;
        d.pageName = layout_.pageName;
        d.paperSize = layout_.paperSize;
        d.landscape = layout_.landscape;
        d.environment = layout_.environment();
        // Pages outside the wanted range count too. With pages 2 to 3 of a report of 7, two pages
        // are returned, pageCount is 7 and {pages} prints 7.
        d.pageCount = pageNo_;
        const QString total = QString::number(pageNo_);
        // deferred_[p] belongs to pages_[p] and holds op indexes into that page, so this must run
        // before the pages are moved out and before any op is added or removed.
        for (qsizetype p = 0; p < pages_.size(); ++p)
            for (const auto& [op, tmpl] : deferred_[p])
                pages_[p].ops[op].text = QString(tmpl).replace(QStringLiteral("{pages}"), total);
        d.pages = std::move(pages_);
        return d;
    }

private:
    const ReportLayout& layout_;
    ReportExpressions& x_;
    const ReportPaginator::TextWidth& width_;
    QDate date_;
    DataSession& s_;
    const std::optional<QList<ReportPaginator::Column>>& chosen_;
    ReportSelection sel_;
    Cursor* c_ = nullptr;
    QString fault_;

    std::optional<CBand> title_, pageHeader_, columnHeader_, detail_, pageFooter_, summary_;
    std::vector<CGroup> groups_;
    std::vector<CRelation> relations_;
    std::optional<CExpr> for_, while_;
    std::vector<Accumulator> accs_;

    // Set once by prepare, in mm from the paper's top left corner. Bands flow from top_ down to
    // contentBottom_; the page footer stands at footerTop_.
    double top_ = 0, left_ = 0, contentBottom_ = 0, footerTop_ = 0;
    int pageNo_ = 0;
    // pageFresh_ stays true until something other than a header band is placed on the page. keep_
    // tells whether the page lies in the wanted range.
    bool pageOpen_ = false, pageFresh_ = true, titleDone_ = false, keep_ = false;
    double y_ = 0;
    ReportPage page_;
    // Op index and template of the current page's texts that still wait for the page total.
    std::vector<std::pair<int, QString>> pageDeferred_;
    QList<ReportPage> pages_;
    std::vector<std::vector<std::pair<int, QString>>> deferred_;

    // Keeps the first message, since later failures tend to follow from it. Returning false lets
    // callers write "return fail(...)".
    bool fail(const QString& m)
    {
        if (fault_.isEmpty())
            fault_ = m;
        return false;
    }

    // --- compiling --------------------------------------------------------------

    bool compile(const QString& text, const QString& where, std::optional<CExpr>* out)
    {
        // Blank text succeeds and leaves *out unset, which is how an absent FOR, WHILE or
        // printwhen is told from a condition.
        if (text.trimmed().isEmpty())
            return true;
        QString err;
        auto p = x_.compile(text, &err);
        if (!p)
            return fail(QStringLiteral("Greška u izrazu \"%1\" (%2): %3").arg(text, where, err));
        *out = CExpr{p, text, where};
        return true;
    }

    static QString at(int line) { return QStringLiteral("redak %1 opisa izvještaja").arg(line); }

    bool prepare()
    {
        top_ = layout_.margins.top();
        left_ = layout_.margins.left();
        const double bottom = layout_.paperSize.height() - layout_.margins.bottom();
        // The footer's room is taken off every page from its layout height, even where its
        // printwhen hides it, so the space for the rows is the same on all pages.
        footerTop_ = bottom - (layout_.pageFooter ? layout_.pageFooter->height : 0);
        contentBottom_ = footerTop_;

        if (!compile(sel_.forCondition, QStringLiteral("FOR"), &for_)
            || !compile(sel_.whileCondition, QStringLiteral("WHILE"), &while_))
            return false;
        // Column widths must be known before any band is compiled: the column header comes before
        // the detail band, yet its captions take their positions from the columns laid out for the
        // detail.
        const ReportElement* columns = nullptr;
        if (layout_.detail)
            for (const auto& e : layout_.detail->elements)
                if (e.kind == ReportElement::Kind::AutoColumns)
                    columns = &e;
        if (columns)
            layOutColumns(*columns);

        auto band = [&](const std::optional<ReportBand>& b, int group, std::optional<CBand>* out) {
            return !b || compileBand(*b, group, out);
        };
        if (!band(layout_.titleBand, -1, &title_) || !band(layout_.pageHeader, -1, &pageHeader_)
            || !band(layout_.columnHeader, -1, &columnHeader_) || !band(layout_.detail, -1, &detail_)
            || !band(layout_.pageFooter, -1, &pageFooter_) || !band(layout_.summary, -1, &summary_))
            return false;
        for (int g = 0; g < layout_.groups.size(); ++g) {
            const ReportGroup& rg = layout_.groups[g];
            CGroup cg;
            std::optional<CExpr> key;
            if (!compile(rg.expression, at(rg.line), &key) || !band(rg.header, g, &cg.header)
                || !band(rg.footer, g, &cg.footer))
                return false;
            cg.key = *key;
            cg.newPage = rg.newPage;
            groups_.push_back(std::move(cg));
        }
        // Related aliases must be open already. Their cursors and field numbers are looked up once
        // here, so relate() has no names to resolve for each record.
        for (const ReportRelation& rel : layout_.relations) {
            CRelation cr;
            cr.cursor = s_.cursor(rel.alias);
            if (!cr.cursor)
                return fail(QStringLiteral("Alias \"%1\" veze (%2) nije otvoren.").arg(rel.alias, at(rel.line)));
            cr.field = cr.cursor->def().fieldIndex(rel.key);
            if (cr.field < 0)
                return fail(QStringLiteral("Alias \"%1\" nema polje \"%2\" (%3).").arg(rel.alias, rel.key, at(rel.line)));
            std::optional<CExpr> e;
            if (!compile(rel.expression, at(rel.line), &e))
                return false;
            cr.expr = *e;
            relations_.push_back(std::move(cr));
        }
        return true;
    }

    static bool sameKey(const Value& a, const Value& b)
    {
        // Character fields may be padded with blanks, so "AB  " matches "AB". Leading blanks and
        // letter case still count. Other kinds use the equality of Value.
        if (a.isText() && b.isText()) {
            auto rtrim = [](const QString& t) {
                qsizetype n = t.size();
                while (n > 0 && t.at(n - 1).isSpace())
                    --n;
                return t.left(n);
            };
            return rtrim(a.text()) == rtrim(b.text());
        }
        return a == b;
    }

    // Each related alias onto its row for the start alias's current record.
    bool relate()
    {
        // Must run after each move of the start alias and before anything is evaluated for that
        // record, since bands and conditions may read the related aliases.
        for (CRelation& r : relations_) {
            Value want;
            if (!eval(r.expr, &want))
                return false;
            Cursor& c = *r.cursor;
            // A cursor already on a matching row stays there, which saves a scan when consecutive
            // records share a key. The eof test comes first because there is no row to read at the
            // end.
            if (!c.eof() && sameKey(c.value(r.field), want))
                continue;
            // A plain scan from the top, so the cost grows with the related table's size for each
            // new key. Without a match the cursor is left at its end.
            for (c.goTop(); !c.eof(); c.skip(1))
                if (sameKey(c.value(r.field), want))
                    break;
            if (!c.lastError().ok())
                return fail(c.lastError().message);
        }
        return true;
    }

    // A placed column; x is relative to the band's left edge, in mm.
    struct Column {
        int field;
        double x, width;
        bool numeric;
        QString caption;
    };
    std::vector<Column> columns_;
    const ReportElement* columnsElement_ = nullptr;

    // One column per chosen field (every field of the start alias when none were
    // chosen), at the width of its characters when all fit; else the text columns
    // are narrowed, never below their captions, and what does not fit even so is
    // left out.
    void layOutColumns(const ReportElement& ac)
    {
        columnsElement_ = &ac;
        const TableDef& def = c_->def();
        std::vector<std::pair<int, QString>> wanted;
        if (chosen_) {
            // Chosen fields keep the order of the choice, and names the alias does not have are
            // dropped without a message. A blank caption falls back to the field name as defined.
            for (const ReportPaginator::Column& col : *chosen_)
                if (const int i = def.fieldIndex(col.field.trimmed()); i >= 0)
                    wanted.emplace_back(i, col.caption.trimmed().isEmpty() ? def.fields[i].name : col.caption.trimmed());
        } else {
            for (int i = 0; i < def.fields.size(); ++i)
                wanted.emplace_back(i, def.fields[i].name.toUpper());
        }
        struct Want {
            int field;
            QString caption;
            double natural;   // wide enough for the field's characters and the caption
            double least;     // the caption's width (a number, a date: its whole width)
            bool numeric;
        };
        std::vector<Want> wants;
        for (const auto& [i, caption] : wanted) {
            const FieldDef& f = def.fields[i];
            if (f.secret)
                continue; // never printed
            int chars = f.width;
            bool numeric = false;
            bool text = false;
            switch (f.type) {
            // Adds room for the thousands separators. Width 10 with 2 decimals leaves 7 characters
            // before the decimal sign, 7 / 3 = 2 separators, so 12 characters.
            case FieldType::Numeric: chars = f.width + std::max(0, f.width - f.decimals - 1) / 3; numeric = true; break;
            case FieldType::Integer: chars = 11 + 3; numeric = true; break;
            case FieldType::Date: chars = 10; break;
            case FieldType::DateTime: chars = 19; break;
            case FieldType::Logical: chars = 3; break;
            case FieldType::Memo: chars = ac.maxChars; text = true; break;
            case FieldType::Character: text = true; break;
            }
            // At least one character more than the caption and at most maxChars, which must itself
            // be 1 or more for std::clamp.
            chars = std::clamp(std::max<int>(chars, caption.size() + 1), 1, ac.maxChars);
            ReportFont captionFont = ac.font;
            // Measured in bold so that a bold caption of the same size fits as well.
            captionFont.bold = true;
            const double head = width_(caption, captionFont) + 1;
            const double natural = std::max(width_(QString(chars, u'0'), ac.font) + 1, head);
            // Only text columns may shrink to their caption, because a shortened text still reads
            // while a number or date that is cut would show a wrong value. For those the least
            // width equals the natural one.
            wants.push_back({i, caption, natural, text ? head : natural, numeric});
        }
        // As many columns as fit at their least widths; when they do not fit at their
        // natural widths, the text columns give up room, never below their captions.
        const double room = layout_.contentWidth() - ac.rect.x();
        double least = 0;
        std::size_t n = 0;
        // Columns are taken from the left and the first that does not fit ends the list, even if a
        // narrower one follows. With 190 mm of room, a gap of 2 and least widths 60, 60, 60, 30,
        // the sum runs 60, 122, 184, and the fourth would need 216, so three remain.
        for (; n < wants.size(); ++n) {
            const double next = least + (n ? ac.gap : 0) + wants[n].least;
            if (next > room + Epsilon)
                break;
            least = next;
        }
        wants.resize(n);
        std::vector<double> widths(n);
        double natural = 0;
        for (std::size_t k = 0; k < n; ++k)
            natural += wants[k].natural + (k ? ac.gap : 0);
        if (natural <= room + Epsilon) {
            for (std::size_t k = 0; k < n; ++k)
                widths[k] = wants[k].natural;
        } else {
            // Shrinks the flexible columns by one common factor, pins those that fall below their
            // least width and shares out the rest again. Example: room 100, gap 2, a text of
            // natural 120 and least 20, a date of 20. The first factor is 98 / 140 = 0.7, giving
            // 84 and 14, so the date is pinned at 20. The second is 78 / 120 = 0.65, giving 78,
            // and 78 + 2 + 20 = 100. A repeated round has pinned at least one more column, so the
            // loop ends.
            std::vector<bool> atLeast(n, false);
            for (bool changed = true; changed;) {
                changed = false;
                double fixed = n ? ac.gap * double(n - 1) : 0;
                double flexible = 0;
                for (std::size_t k = 0; k < n; ++k) {
                    if (atLeast[k])
                        fixed += wants[k].least;
                    else
                        flexible += wants[k].natural;
                }
                const double scale = flexible > 0 ? std::max(0.0, room - fixed) / flexible : 1;
                for (std::size_t k = 0; k < n; ++k) {
                    if (atLeast[k])
                        continue;
                    widths[k] = wants[k].natural * scale;
                    if (widths[k] < wants[k].least - Epsilon) {
                        atLeast[k] = true;
                        changed = true;
                    }
                }
                for (std::size_t k = 0; k < n; ++k)
                    if (atLeast[k])
                        widths[k] = wants[k].least;
            }
        }
        double x = ac.rect.x();
        for (std::size_t k = 0; k < n; ++k) {
            columns_.push_back({wants[k].field, x, widths[k], wants[k].numeric, wants[k].caption});
            x += widths[k] + ac.gap;
        }
    }

    bool compileBand(const ReportBand& b, int group, std::optional<CBand>* out)
    {
        CBand cb;
        cb.kind = b.kind;
        cb.group = group;
        cb.height = b.height;
        cb.stretch = b.stretch;
        cb.repeat = b.repeat;
        if (!compile(b.printWhen, at(b.line), &cb.printWhen))
            return false;
        for (const ReportElement& e : b.elements) {
            if (e.kind == ReportElement::Kind::AutoColumns) {
                // The single element is replaced by one element per column, so it never reaches
                // render() itself.
                expandColumns(e, b, &cb);
                continue;
            }
            CElement ce;
            ce.e = e;
            if (!compile(e.printWhen, at(e.line), &ce.printWhen))
                return false;
            if (e.kind == ReportElement::Kind::Field || e.kind == ReportElement::Kind::Sum) {
                if (!compile(e.expression, at(e.line), &ce.expr))
                    return false;
            }
            if (e.kind == ReportElement::Kind::Sum || e.kind == ReportElement::Kind::Count) {
                Accumulator a;
                a.reset = e.reset;
                a.group = e.resetGroup;
                a.expr = ce.expr;
                // An index and not a pointer, because accs_ still grows while later bands are
                // compiled and may move its contents.
                ce.acc = int(accs_.size());
                accs_.push_back(a);
            }
            cb.elements.push_back(std::move(ce));
        }
        *out = std::move(cb);
        return true;
    }

    // The columns as fields in the detail band and as captions elsewhere.
    void expandColumns(const ReportElement& ac, const ReportBand& b, CBand* cb)
    {
        const bool detail = b.kind == ReportBand::Kind::Detail;
        // Without a height of its own, the column reaches down to the bottom of the band.
        const double h = ac.rect.height() > 0 ? ac.rect.height() : std::max(0.0, b.height - ac.rect.y());
        for (const Column& col : columns_) {
            const FieldDef& f = c_->def().fields[col.field];
            CElement ce;
            ce.e.line = ac.line;
            ce.e.rect = QRectF(col.x, ac.rect.y(), col.width, h);
            ce.e.font = ac.font;
            // Captions and values of a column share rectangle and alignment, so a number's caption
            // stands right-aligned over its digits.
            ce.e.align = col.numeric ? Qt::AlignRight : Qt::AlignLeft;
            if (detail) {
                ce.e.kind = ReportElement::Kind::Field;
                ce.field = col.field;
                switch (f.type) {
                case FieldType::Numeric: ce.e.format = ReportElement::Format::Number; ce.e.decimals = f.decimals; break;
                case FieldType::Integer: ce.e.format = ReportElement::Format::Number; ce.e.decimals = 0; break;
                case FieldType::Date: ce.e.format = ReportElement::Format::Date; break;
                case FieldType::Memo:
                case FieldType::Character: ce.e.format = ReportElement::Format::Text; break;
                default: break;
                }
            } else {
                ce.e.kind = ReportElement::Kind::Label;
                ce.e.text = col.caption;
            }
            cb->elements.push_back(std::move(ce));
        }
    }

    // --- evaluating -------------------------------------------------------------

    bool eval(const CExpr& e, Value* out)
    {
        // An error is told by the message alone; the value returned beside it is not to be used.
        QString err;
        *out = x_.evaluate(*e.p, s_, &err);
        if (!err.isEmpty())
            return fail(QStringLiteral("Greška pri računanju izraza \"%1\" (%2): %3").arg(e.text, e.where, err));
        return true;
    }

    bool test(const CExpr& e, bool* out)
    {
        Value v;
        if (!eval(e, &v))
            return false;
        // No conversion is made: a number or an empty value as a condition stops the report.
        if (!v.isLogical())
            return fail(QStringLiteral("Uvjet \"%1\" (%2) nije logički izraz.").arg(e.text, e.where));
        *out = v.logical();
        return true;
    }

    // Sets *numeric when the value is printed as a number, which render() uses to align it right
    // unless the layout names an alignment. A number with the text format is treated as plain text
    // and goes left.
    QString format(const Value& v, const ReportElement& e, bool* numeric) const
    {
        const SessionSettings& st = s_.settings();
        using F = ReportElement::Format;
        *numeric = false;
        switch (v.kind()) {
        case ValueKind::Empty: return QString();
        case ValueKind::Number:
            if (e.format == F::Auto || e.format == F::Number) {
                *numeric = true;
                return e.thousands ? st.numberToDisplay(v.number(), e.decimals) : st.numberToText(v.number(), e.decimals);
            }
            return st.toText(v);
        case ValueKind::Date: return v.date().isValid() ? st.dateToText(v.date()) : QString();
        case ValueKind::DateTime:
            if (!v.dateTime().isValid())
                return QString();
            return e.format == F::Date ? st.dateToText(v.dateTime().date()) : st.dateTimeToText(v.dateTime());
        case ValueKind::Text: return e.trim ? trimRight(v.text()) : v.text();
        case ValueKind::Logical: return st.toText(v);
        }
        return QString();
    }

    QString expand(const QString& t) const
    {
        if (!t.contains(u'{'))
            return t;
        QString r = t;
        // The closing brace is part of the pattern, so {pages} is left untouched here; run() fills
        // it in at the end.
        r.replace(QStringLiteral("{page}"), QString::number(pageNo_));
        r.replace(QStringLiteral("{date}"), s_.settings().dateToText(date_));
        r.replace(QStringLiteral("{alias}"), c_->alias().toUpper());
        QString caption = c_->def().caption.trimmed();
        r.replace(QStringLiteral("{caption}"), caption.isEmpty() ? c_->alias().toUpper() : caption);
        return r;
    }

    // Greedy word wrap to the width; a word wider than the line is broken.
    QStringList wrap(const QString& text, double width, const ReportFont& font) const
    {
        QStringList out;
        // Each paragraph gives at least one line, so blank lines of the text survive. With 1.905
        // mm a character and a width of 20 mm, ten characters fit: "Zagreb Split" becomes two
        // lines.
        for (const QString& para : text.split(u'\n')) {
            QString line;
            for (const QString& word : para.split(u' ')) {
                QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (line.isEmpty() || width_(candidate, font) <= width + Epsilon) {
                    line = candidate;
                } else {
                    out << line;
                    line = word;
                }
                // Cuts off the longest start that fits, but at least one character, so the loop
                // ends even when the width is less than a single character. The remainder stays in
                // line, and the next words join it.
                while (line.size() > 1 && width_(line, font) > width + Epsilon) {
                    qsizetype n = line.size() - 1;
                    while (n > 1 && width_(line.left(n), font) > width + Epsilon)
                        --n;
                    out << line.left(n);
                    line = line.mid(n);
                }
            }
            out << line;
        }
        return out;
    }

    // Evaluates the band for the cursor's current record, the current page number and the current
    // totals. It changes none of these, so place() can call it once to measure and again to print.
    bool render(const CBand& b, Rendered* r)
    {
        r->ops.clear();
        r->templates.clear();
        r->height = b.height;
        for (const CElement& ce : b.elements) {
            const ReportElement& e = ce.e;
            if (ce.printWhen) {
                bool show = false;
                if (!test(*ce.printWhen, &show))
                    return false;
                if (!show)
                    continue;
            }
            ReportOp op;
            op.band = b.kind;
            op.group = b.group;
            op.rect = e.rect;
            using K = ReportElement::Kind;
            if (e.kind == K::Line || e.kind == K::Box || e.kind == K::Image) {
                op.kind = e.kind == K::Line ? ReportOp::Kind::Line
                          : e.kind == K::Box ? ReportOp::Kind::Box : ReportOp::Kind::Image;
                op.lineWidth = e.lineWidth;
                op.fill = e.fill;
                op.imagePath = e.imagePath;
                r->ops << op;
                r->templates << QString();
                continue;
            }
            QString text;
            bool numeric = false;
            bool singleLine = false;
            switch (e.kind) {
            case K::Label: text = e.text; break;
            case K::Text: text = expand(e.text); break;
            case K::Field: {
                Value v;
                if (ce.field >= 0)
                    v = c_->value(ce.field);
                else if (!eval(*ce.expr, &v))
                    return false;
                text = format(v, e, &numeric);
                singleLine = true;
                break;
            }
            case K::Sum:
            case K::Count: {
                // Shows the total as it stands now: a detail band includes its own record, while a
                // group header sees its group's totals freshly reset.
                const Accumulator& a = accs_[ce.acc];
                text = format(e.kind == K::Sum ? Value(a.sum) : Value(a.count), e, &numeric);
                break;
            }
            default: break;
            }
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            // An element with no text leaves no op, so an empty field in a stretching band does
            // not add height.
            if (text.isEmpty())
                continue;
            op.kind = ReportOp::Kind::Text;
            op.font = e.font;
            op.align = e.align ? e.align : (numeric ? Qt::AlignRight : Qt::AlignLeft);
            op.lineHeight = ReportPaginator::lineHeight(e.font);
            if (b.stretch) {
                // The band grows to the lowest text. With 9 point text a line is 3.81 mm, so three
                // lines at y = 0 need 11.43 mm and a band of 5 mm becomes 11.43 mm high.
                QStringList lines = wrap(text, e.rect.width(), e.font);
                text = lines.join(u'\n');
                op.rect.setHeight(std::max(e.rect.height(), lines.size() * op.lineHeight));
                r->height = std::max(r->height, op.rect.bottom());
            } else if (singleLine) {
                // A field in a band of fixed height stays on one line, since further lines would
                // run into the next band.
                text.replace(u'\n', u' ');
            }
            op.text = text;
            r->ops << op;
            // Taken after wrapping, so that the line breaks are still there when the page total is
            // put in.
            r->templates << (e.kind == K::Text && text.contains(QStringLiteral("{pages}")) ? text : QString());
        }
        return true;
    }

    // --- placing ----------------------------------------------------------------

    void put(const Rendered& r, double y)
    {
        // Band positions become paper positions here. On a page outside the range the ops are
        // dropped, while the callers still advance y_ and count pages, so page breaks do not
        // depend on the range.
        for (qsizetype i = 0; i < r.ops.size(); ++i) {
            ReportOp op = r.ops[i];
            op.rect.translate(left_, y);
            if (keep_) {
                // The op's index is the list's size before it is appended, so this must come
                // first.
                if (!r.templates[i].isEmpty())
                    pageDeferred_.emplace_back(int(page_.ops.size()), r.templates[i]);
                page_.ops << op;
            }
        }
    }

    bool startPage()
    {
        // The number is raised and the page totals are cleared before any header is rendered,
        // because headers may print them.
        ++pageNo_;
        page_ = ReportPage{pageNo_, {}};
        pageDeferred_.clear();
        keep_ = pageNo_ >= sel_.fromPage && pageNo_ <= sel_.toPage;
        pageOpen_ = true;
        pageFresh_ = true;
        y_ = top_;
        for (auto& a : accs_)
            if (a.reset == ReportElement::Reset::Page)
                a = Accumulator{Decimal(), 0, a.reset, a.group, a.expr};
        // The title comes above the page header. The flag is set before placing, so the title is
        // tried once even if its printwhen hides it.
        if (title_ && !titleDone_) {
            titleDone_ = true;
            // Placed as a header, a band can neither call for a new page nor clear pageFresh_;
            // otherwise startPage could end up calling itself.
            if (!place(*title_, true))
                return false;
        }
        if ((pageHeader_ && !place(*pageHeader_, true)) || (columnHeader_ && !place(*columnHeader_, true)))
            return false;
        // the groups whose rows run on from the page before, outermost first
        for (const CGroup& g : groups_)
            if (g.open && g.header && g.header->repeat && !place(*g.header, true))
                return false;
        return true;
    }

    bool ensurePage() { return pageOpen_ || startPage(); }

    bool endPage()
    {
        // The footer stands at its fixed place however far down the rows reach, and is rendered
        // before the page is stored so that it shows the totals of this page.
        if (pageFooter_) {
            bool show = true;
            if (pageFooter_->printWhen && !test(*pageFooter_->printWhen, &show))
                return false;
            Rendered r;
            if (show) {
                if (!render(*pageFooter_, &r))
                    return false;
                put(r, footerTop_);
            }
        }
        // Both lists grow together, which keeps their indexes equal for run().
        if (keep_) {
            pages_ << page_;
            deferred_.push_back(pageDeferred_);
        }
        pageOpen_ = false;
        return true;
    }

    // A band at the current position; one that does not fit goes to a new page
    // (unless the page holds nothing but its headers). afterFit runs once the
    // page is decided, before the band is evaluated for output.
    bool place(const CBand& b, bool header, const std::function<bool()>& afterFit = {})
    {
        if (!header && !ensurePage())
            return false;
        bool show = true;
        if (b.printWhen && !test(*b.printWhen, &show))
            return false;
        if (!show)
            return !afterFit || afterFit();
        // afterFit still runs for a hidden band, so a record whose detail line is not printed is
        // counted and summed all the same.
        Rendered r;
        double h = b.height;
        // The height of a stretching band is known only after rendering. This first result serves
        // for measuring alone, as the page number and the totals may change before the output.
        if (b.stretch) {
            if (!render(b, &r))
                return false;
            h = r.height;
        }
        // With contentBottom_ at 280 and y_ at 276, a band of 5 mm would end at 281 and moves on.
        // A band taller than the page is placed on a fresh page and runs over, as moving it on
        // would never end.
        if (!header && !pageFresh_ && y_ + h > contentBottom_ + Epsilon) {
            if (!endPage() || !startPage())
                return false;
        }
        // Adding the record only now keeps page totals right: if the band moved on, the old page's
        // footer was printed without this record, and the new page's totals were reset before it
        // is added.
        if (afterFit && !afterFit())
            return false;
        if (!render(b, &r))
            return false;
        put(r, y_);
        y_ += r.height;
        if (!header)
            pageFresh_ = false;
        return true;
    }

    bool accumulate()
    {
        // Runs once for each selected record. Every accumulator counts it; those with an
        // expression also add its value. Empty values add nothing, and any kind other than a
        // number stops the report.
        for (auto& a : accs_) {
            ++a.count;
            if (!a.expr)
                continue;
            Value v;
            if (!eval(*a.expr, &v))
                return false;
            if (v.isNumber())
                a.sum += v.number();
            else if (!v.isEmptyKind())
                return fail(QStringLiteral("Zbroj izraza \"%1\" (%2) traži broj.").arg(a.expr->text, a.expr->where));
        }
        return true;
    }

    bool headersFrom(int level)
    {
        // Opens the group at level and all groups inside it, outermost first. Totals are cleared
        // just before the header, so the footers printed earlier could still show the old ones.
        for (int g = level; g < int(groups_.size()); ++g) {
            for (auto& a : accs_)
                if (a.reset == ReportElement::Reset::Group && a.group == g)
                    a = Accumulator{Decimal(), 0, a.reset, a.group, a.expr};
            if (groups_[g].header && !place(*groups_[g].header, false))
                return false;
            // Set after the header is placed: if the header itself starts a new page, startPage
            // would otherwise print it there a second time.
            groups_[g].open = true;
        }
        return true;
    }

    bool footersFrom(int level)
    {
        // Closes the innermost group first, down to the given level. A group counts as open until
        // its footer is out, so a footer that moves to a new page gets its repeated header above
        // it.
        for (int g = int(groups_.size()) - 1; g >= level; --g) {
            if (groups_[g].footer && !place(*groups_[g].footer, false))
                return false;
            groups_[g].open = false;
        }
        return true;
    }

    bool moveTo(qint64 recno)
    {
        // Even without a move the related aliases are brought into line again. At the end of the
        // file the record number alone does not prove that the cursor stands on a record.
        if (c_->recno() == recno && !c_->eof())
            return relate();
        if (!c_->goRecord(recno))
            return fail(QStringLiteral("Izvještaj se ne može vratiti na zapis %1: %2").arg(recno).arg(c_->lastError().message));
        return relate();
    }

    bool cursorOk()
    {
        if (!c_->lastError().ok())
            return fail(c_->lastError().message);
        return true;
    }

    bool walk()
    {
        using S = ReportSelection::Scope;
        S scope = sel_.scope;
        // Without a given scope, a WHILE condition starts at the current record, and otherwise the
        // report covers the whole alias.
        if (scope == S::Default)
            scope = while_ ? S::Rest : S::All;
        if (scope == S::All) {
            c_->goTop();
            if (!cursorOk())
                return false;
        }
        // For the scope Record, count is a record number; for Next it is a number of records. A
        // limit of -1 means none.
        qint64 limit = scope == S::Record ? 1 : scope == S::Next ? sel_.count : -1;
        if (scope == S::Record && !c_->goRecord(sel_.count))
            limit = 0;   // no such record: nothing to print

        std::vector<Value> previous;
        bool any = false;
        qint64 last = 0, visited = 0;
        while (!c_->eof() && (limit < 0 || visited < limit)) {
            // Counted before FOR is tested, so Next with 10 looks at ten records and prints seven
            // if FOR refuses three.
            ++visited;
            if (!relate())
                return false;
            bool go = true;
            if (while_ && !test(*while_, &go))
                return false;
            if (!go)
                break;
            bool take = true;
            if (for_ && !test(*for_, &take))
                return false;
            if (take && !record(&previous, any, last))
                return false;
            if (take) {
                any = true;
                last = c_->recno();
            }
            // Leaves before the skip, so a limited scope ends on the last record it looked at and
            // not on the one after.
            if (limit >= 0 && visited >= limit)
                break;
            // A false result from skip is no fault in itself, as it may just be the end of the
            // file; the cursor's error decides.
            if (!c_->skip(1) && !cursorOk())
                return false;
        }
        // Remembered because the footers need the cursor back on the last printed record, while
        // the caller should find it where the walk stopped.
        const bool endEof = c_->eof();
        const qint64 endRecno = c_->recno();
        if (any) {
            // The loop has usually gone past the last selected record, and the closing footers and
            // the summary must read that record's fields.
            if (!moveTo(last) || !footersFrom(0))
                return false;
        }
        // A report that selected nothing still gets one page, with its title, headers and summary.
        if (!ensurePage())
            return false;
        if (summary_ && !place(*summary_, false))
            return false;
        if (!endPage())
            return false;
        if (!endEof)
            return moveTo(endRecno);
        // The end of the file has no record number to return to, so it is reached again by
        // stepping past the last record.
        if (!c_->eof()) {
            c_->goBottom();
            if (!cursorOk())
                return false;
            c_->skip(1);
            return cursorOk();
        }
        return true;
    }

    // One selected record: group breaks, then the detail band.
    bool record(std::vector<Value>* previous, bool any, qint64 last)
    {
        std::vector<Value> keys;
        for (const CGroup& g : groups_) {
            Value v;
            if (!eval(g.key, &v))
                return false;
            keys.push_back(v);
        }
        // The outermost group whose key changed, or the number of groups when none did. For keys
        // customer and invoice, A,1 to A,2 gives 1; A,2 to B,2 gives 0 and breaks both, though the
        // invoice value is the same. The first record opens all groups.
        int level = any ? int(groups_.size()) : 0;
        for (int g = 0; any && g < int(groups_.size()); ++g) {
            if (!(keys[g] == (*previous)[g])) {
                level = g;
                break;
            }
        }
        // A page must be open before anything is accumulated, since opening one clears the page
        // totals.
        if (!ensurePage())
            return false;
        if (any && level < int(groups_.size())) {
            const qint64 here = c_->recno();
            // The footers belong to the group that ended, so they are evaluated on its last
            // record; the cursor then returns for the new headers.
            if (!moveTo(last) || !footersFrom(level) || !moveTo(here))
                return false;
            bool newPage = false;
            for (int g = level; g < int(groups_.size()); ++g)
                newPage = newPage || groups_[g].newPage;
            // A broken group anywhere from level inwards can ask for the new page. A page that
            // holds only headers is used as it is, which avoids an empty one.
            if (newPage && !pageFresh_ && (!endPage() || !startPage()))
                return false;
        }
        if (!headersFrom(level))
            return false;
        *previous = std::move(keys);
        // Without a detail band the record still counts, so a report of group footers alone shows
        // its totals.
        if (!detail_)
            return accumulate();
        return place(*detail_, false, [this] { return accumulate(); });
    }
};

} // namespace

// Until told otherwise, widths are estimated and the print date is the day the paginator was
// created, not the day of the run.
ReportPaginator::ReportPaginator(const ReportLayout& layout, ReportExpressions& expressions)
    : layout_(layout), expr_(expressions), textWidth_(&ReportPaginator::estimatedTextWidth),
      printDate_(QDate::currentDate())
{
}

std::optional<ReportDocument> ReportPaginator::run(DataSession& s, const QString& startAlias,
                                                   const ReportSelection& selection, QString* error)
{
    // A new run object for each call, so page numbers, totals and open groups start afresh.
    PaginatorRun r(layout_, expr_, textWidth_, printDate_, s, columns_);
    return r.run(startAlias, selection, error);
}

double ReportPaginator::estimatedTextWidth(const QString& text, const ReportFont& font)
{
    // Takes an average width per character, in parts of the font size: ten characters at 9 points
    // give 19.05 mm, or about 20.64 mm in bold. The letters themselves play no part.
    return text.size() * font.size * (font.bold ? 0.65 : 0.6) * MmPerPoint;
}

double ReportPaginator::lineHeight(const ReportFont& font)
{
    // Leading of one fifth over the font size: 9 points give 3.81 mm a line.
    return font.size * 1.2 * MmPerPoint;
}

} // namespace platform
