/*
 * Turns the XML of a report layout into a ReportLayout that is complete and checked, or into an
 * error message and no layout. load() reads the file and passes its bytes and folder to parse(),
 * which runs one LayoutParser. The parser walks the elements once, in document order, and fills
 * the layout; resolve() then links sums and counts to their groups, which needs all groups to be
 * known. The first fault ends the walk and becomes the message, with its line. The finished layout
 * also answers lookups in its printer environment lines.
 */
#include "platform/report/ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace platform {

namespace {

struct PaperSize {
    const char* name;
    double width, height;   // mm, upright
};

// Sizes are upright because readPage() swaps the sides for landscape. The names are also the
// spelling stored in pageName, whatever case the layout used.
constexpr PaperSize PaperSizes[] = {
    {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
};

// A recursive descent over the stream reader. Each function that reads an element is entered with
// the reader on its start tag and, on success, leaves it on the matching end tag, so that the
// caller's readNextStartElement() finds the next sibling. Each returns false after a fault, and
// callers pass that straight up.
class LayoutParser {
public:
    LayoutParser(const QByteArray& xml, QString baseDir, QString source)
        : r_(xml), baseDir_(std::move(baseDir)), source_(std::move(source))
    {
    }

    // Good for one run: the reader is used up afterwards. A half-filled layout is dropped on
    // failure, so the functions below need not undo what they have stored.
    std::shared_ptr<ReportLayout> run(QString* error)
    {
        auto layout = std::make_shared<ReportLayout>();
        l_ = layout.get();
        bool ok = readReport() && resolve();
        if (!ok || r_.hasError()) {
            if (error)
                *error = message();
            return nullptr;
        }
        return layout;
    }

private:
    QXmlStreamReader r_;
    QString baseDir_;
    QString source_;
    // Borrowed from the shared pointer in run() and valid only while that runs.
    ReportLayout* l_ = nullptr;
    // The first fault found; empty when the XML itself is broken, which message() then takes from
    // the reader.
    QString fault_;
    qint64 faultLine_ = 0;

    QString message() const
    {
        QString what = fault_;
        qint64 line = faultLine_;
        if (what.isEmpty()) {
            what = QStringLiteral("neispravan XML (%1)").arg(r_.errorString());
            line = r_.lineNumber();
        }
        QString src = source_.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(source_);
        return QStringLiteral("Greška u opisu izvještaja%1, redak %2: %3.").arg(src).arg(line).arg(what);
    }

    // Returns false so that a caller can write "return fail(...)". Only the first fault is kept.
    // Without a line it takes the reader's present one, so pass the line when the reader has
    // already moved past the culprit.
    bool fail(const QString& what, qint64 line = -1)
    {
        if (fault_.isEmpty()) {
            fault_ = what;
            faultLine_ = line < 0 ? r_.lineNumber() : line;
        }
        return false;
    }

    QString element() const { return r_.name().toString(); }

    // Refuses misspelt attributes instead of ignoring them. Names must match exactly, case
    // included: "Width" is unknown where "width" is allowed. An empty list allows no attributes.
    bool allowOnly(std::initializer_list<const char*> names)
    {
        for (const auto& a : r_.attributes()) {
            bool known = false;
            for (const char* n : names)
                known = known || a.name() == QLatin1String(n);
            if (!known)
                return fail(QStringLiteral("nepoznat atribut \"%1\" elementa <%2>").arg(a.name().toString(), element()));
        }
        return true;
    }

    bool has(const char* name) const { return r_.attributes().hasAttribute(QLatin1String(name)); }
    QString text(const char* name, const QString& def = QString()) const
    {
        return has(name) ? r_.attributes().value(QLatin1String(name)).toString() : def;
    }

    // Checks presence only: expression="" passes here, and callers that need content test for it
    // themselves.
    bool require(const char* name)
    {
        if (has(name))
            return true;
        return fail(QStringLiteral("element <%1> traži atribut \"%2\"").arg(element(), QLatin1String(name)));
    }

    // A missing optional attribute succeeds and leaves *out alone, so callers put the default
    // there first. A missing required one fails through require().
    bool number(const char* name, double* out, bool required = false)
    {
        if (!has(name))
            return !required || require(name);
        QString t = text(name).trimmed();
        bool ok = false;
        double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return fail(QStringLiteral("atribut \"%1\" nije broj: \"%2\"").arg(QLatin1String(name), t));
        *out = v;
        return true;
    }

    // The sign is tested even when the attribute is missing, so the default already in *out must
    // not be negative either.
    bool nonNegative(const char* name, double* out, bool required = false)
    {
        if (!number(name, out, required))
            return false;
        if (*out < 0)
            return fail(QStringLiteral("atribut \"%1\" ne smije biti negativan").arg(QLatin1String(name)));
        return true;
    }

    // Like number(), leaves *out alone when the attribute is missing. "2.0" is not accepted as a
    // whole number.
    bool integer(const char* name, int* out)
    {
        if (!has(name))
            return true;
        QString t = text(name).trimmed();
        bool ok = false;
        int v = t.toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("atribut \"%1\" nije cijeli broj: \"%2\"").arg(QLatin1String(name), t));
        *out = v;
        return true;
    }

    bool boolean(const char* name, bool* out)
    {
        if (!has(name))
            return true;
        QString t = text(name).trimmed().toLower();
        if (t == u"true" || t == u"1")
            *out = true;
        else if (t == u"false" || t == u"0")
            *out = false;
        else
            return fail(QStringLiteral("atribut \"%1\" traži true ili false, a ne \"%2\"").arg(QLatin1String(name), t));
        return true;
    }

    // One of the given words (case ignored); returns its index in *out.
    bool choice(const char* name, std::initializer_list<const char*> words, int* out)
    {
        // The caller's starting value in *out is the answer for a missing attribute, so it may be
        // -1 to tell "not given" from the first word.
        if (!has(name))
            return true;
        QString t = text(name).trimmed();
        int i = 0;
        // Gathered during the search, so that when no word fits, the message can name all of them.
        QStringList list;
        for (const char* w : words) {
            if (t.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
                *out = i;
                return true;
            }
            list << QLatin1String(w);
            ++i;
        }
        return fail(QStringLiteral("atribut \"%1\" traži jedno od: %2, a ne \"%3\"")
                        .arg(QLatin1String(name), list.join(QStringLiteral(", ")), t));
    }

    bool readReport()
    {
        // With broken or empty XML no fault is recorded here, and message() gives the reader's own
        // explanation; the fault is for well-formed input without an element.
        if (!r_.readNextStartElement())
            return r_.hasError() ? false : fail(QStringLiteral("nema elementa <report>"));
        if (r_.name() != u"report")
            return fail(QStringLiteral("korijenski element mora biti <report>, a ne <%1>").arg(element()));
        if (!allowOnly({"version", "name", "title", "page", "orientation", "width", "height", "font", "fontsize"}))
            return false;
        if (!require("version"))
            return false;
        // Compared as text, so only the plain number passes; "1.0" would not do for a version 1.
        if (text("version").trimmed() != QString::number(ReportLayout::Version))
            return fail(QStringLiteral("nepodržana inačica opisa \"%1\" (podržana je %2)")
                            .arg(text("version"), QString::number(ReportLayout::Version)));
        l_->name = text("name");
        l_->title = text("title");
        if (!readPage())
            return false;
        // The report's font must be set before any band is read, because readElement() copies it
        // as the starting font of each element.
        l_->font.family = text("font", QStringLiteral("DejaVu Sans"));
        if (!number("fontsize", &l_->font.size))
            return false;
        if (l_->font.size <= 0)
            return fail(QStringLiteral("veličina slova mora biti veća od nule"));

        bool seenMargins = false, seenEnvironment = false;
        // The children may come in any order, apart from groups, whose order is their nesting. A
        // name not handled here goes to readTopBand(), which also refuses unknown ones.
        while (r_.readNextStartElement()) {
            const QString n = element();
            if (n == u"margins") {
                if (seenMargins)
                    return fail(QStringLiteral("element <margins> je naveden dvaput"));
                seenMargins = true;
                if (!readMargins())
                    return false;
            } else if (n == u"environment") {
                if (seenEnvironment)
                    return fail(QStringLiteral("element <environment> je naveden dvaput"));
                seenEnvironment = true;
                if (!allowOnly({}))
                    return false;
                QString body = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (r_.hasError())
                    return fail(QStringLiteral("element <environment> sadrži samo retke teksta"));
                l_->setEnvironment(body.split(u'\n'));
            } else if (n == u"group") {
                if (!readGroup())
                    return false;
            } else if (n == u"relation") {
                if (!readRelation())
                    return false;
            } else if (!readTopBand(n)) {
                return false;
            }
        }
        // The loop ends both at the closing tag and at an XML error, and only this test tells them
        // apart.
        if (r_.hasError())
            return false;
        // Has to wait for the end, since <margins> may come last or not at all. On A4 upright, top
        // and bottom margins of 150 mm each leave 297 - 300 = -3 mm and are refused.
        if (l_->contentWidth() <= 0 || l_->paperSize.height() - l_->margins.top() - l_->margins.bottom() <= 0)
            return fail(QStringLiteral("margine ne ostavljaju mjesta na stranici"), 1);
        return true;
    }

    bool readPage()
    {
        QString page = text("page", QStringLiteral("A4")).trimmed();
        QSizeF size;
        if (page.compare(u"custom", Qt::CaseInsensitive) == 0) {
            double w = 0, h = 0;
            if (!number("width", &w, true) || !number("height", &h, true))
                return false;
            if (w <= 0 || h <= 0)
                return fail(QStringLiteral("širina i visina stranice moraju biti veće od nule"));
            size = QSizeF(w, h);
            page = QStringLiteral("custom");
        } else {
            // A width beside a named size would otherwise be ignored without a word.
            if (has("width") || has("height"))
                return fail(QStringLiteral("širina i visina stranice zadaju se samo uz page=\"custom\""));
            for (const auto& p : PaperSizes) {
                if (page.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
                    size = QSizeF(p.width, p.height);
                    page = QLatin1String(p.name);
                }
            }
            // A QSizeF that was never assigned is invalid and so counts as empty: no name in the
            // table matched.
            if (size.isEmpty())
                return fail(QStringLiteral("nepoznata veličina stranice \"%1\"").arg(page));
        }
        int orientation = 0;
        if (!choice("orientation", {"portrait", "landscape"}, &orientation))
            return false;
        l_->pageName = page;
        l_->landscape = orientation == 1;
        // Landscape swaps the sides, so A4 becomes 297 by 210. This holds for custom pages as
        // well: width 100 and height 200 with landscape give paper 200 wide and 100 high.
        l_->paperSize = l_->landscape ? size.transposed() : size;
        return true;
    }

    bool readMargins()
    {
        if (!allowOnly({"left", "top", "right", "bottom"}))
            return false;
        // Starting from the layout's present margins lets an element name just some sides: with
        // only left="20" the other three stay as they were.
        double left = l_->margins.left(), top = l_->margins.top(), right = l_->margins.right(),
               bottom = l_->margins.bottom();
        if (!nonNegative("left", &left) || !nonNegative("top", &top) || !nonNegative("right", &right)
            || !nonNegative("bottom", &bottom))
            return false;
        l_->margins = QMarginsF(left, top, right, bottom);
        // Also moves the reader to the end tag, without which the loop in readReport() would stop
        // at it and skip the rest of the layout.
        return noChildren();
    }

    bool noChildren()
    {
        // Taken first, because readElementText() moves the reader on and the name would no longer
        // be this element's.
        const QString n = element();
        QString body = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError() || !body.trimmed().isEmpty())
            return fail(QStringLiteral("element <%1> ne sadrži ništa").arg(n));
        return true;
    }

    bool readTopBand(const QString& n)
    {
        // Ties an element name to its band kind and to the member of ReportLayout that holds it,
        // so that one loop serves all the bands outside groups. A new band of this sort needs a
        // row here and a place in the list in resolve().
        struct Slot {
            const char* name;
            ReportBand::Kind kind;
            std::optional<ReportBand> ReportLayout::*band;
        };
        const Slot slots[] = {
            {"title", ReportBand::Kind::Title, &ReportLayout::titleBand},
            {"pageheader", ReportBand::Kind::PageHeader, &ReportLayout::pageHeader},
            {"columnheader", ReportBand::Kind::ColumnHeader, &ReportLayout::columnHeader},
            {"detail", ReportBand::Kind::Detail, &ReportLayout::detail},
            {"pagefooter", ReportBand::Kind::PageFooter, &ReportLayout::pageFooter},
            {"summary", ReportBand::Kind::Summary, &ReportLayout::summary},
        };
        for (const auto& s : slots) {
            if (n != QLatin1String(s.name))
                continue;
            auto& band = l_->*(s.band);
            // A band that is present has been read before, even if it was empty.
            if (band)
                return fail(QStringLiteral("traka <%1> je navedena dvaput").arg(n));
            band.emplace();
            // -1 says that the band is in no group, so its sums cannot take one from their place.
            return readBand(*band, s.kind, -1);
        }
        return fail(QStringLiteral("nepoznat element <%1>").arg(n));
    }

    bool readGroup()
    {
        if (!allowOnly({"expression", "name", "newpage"}) || !require("expression"))
            return false;
        ReportGroup g;
        g.line = r_.lineNumber();
        if (!boolean("newpage", &g.newPage))
            return false;
        g.expression = text("expression").trimmed();
        g.name = text("name").trimmed();
        if (g.expression.isEmpty())
            return fail(QStringLiteral("grupa traži izraz"));
        // Names must differ without regard to case, since resolve() looks them up that way. Groups
        // without a name may repeat; they can be referred to by level.
        for (const auto& other : std::as_const(l_->groups)) {
            if (!g.name.isEmpty() && other.name.compare(g.name, Qt::CaseInsensitive) == 0)
                return fail(QStringLiteral("grupa \"%1\" je navedena dvaput").arg(g.name));
        }
        // The place this group will have once it is appended below. It stays right while the bands
        // are read, because a group cannot contain another group.
        const int index = l_->groups.size();
        while (r_.readNextStartElement()) {
            const QString n = element();
            std::optional<ReportBand>* band = nullptr;
            ReportBand::Kind kind;
            if (n == u"groupheader") {
                band = &g.header;
                kind = ReportBand::Kind::GroupHeader;
            } else if (n == u"groupfooter") {
                band = &g.footer;
                kind = ReportBand::Kind::GroupFooter;
            } else {
                return fail(QStringLiteral("grupa sadrži samo <groupheader> i <groupfooter>, a ne <%1>").arg(n));
            }
            if (*band)
                return fail(QStringLiteral("traka <%1> je navedena dvaput u grupi").arg(n));
            band->emplace();
            if (!readBand(**band, kind, index))
                return false;
        }
        if (r_.hasError())
            return false;
        // Appended only when its bands are complete, so a later group is compared with finished
        // ones.
        l_->groups.append(g);
        return true;
    }

    bool readRelation()
    {
        if (!allowOnly({"alias", "key", "expression"}) || !require("alias") || !require("key")
            || !require("expression"))
            return false;
        ReportRelation rel;
        // Kept now, while the reader is still on the start tag.
        rel.line = r_.lineNumber();
        rel.alias = text("alias").trimmed();
        rel.key = text("key").trimmed();
        rel.expression = text("expression").trimmed();
        if (rel.alias.isEmpty() || rel.key.isEmpty() || rel.expression.isEmpty())
            return fail(QStringLiteral("veza traži alias, ključ i izraz"));
        // An alias can have one relation only, and case makes no difference.
        for (const auto& other : std::as_const(l_->relations))
            if (other.alias.compare(rel.alias, Qt::CaseInsensitive) == 0)
                return fail(QStringLiteral("veza aliasa \"%1\" je navedena dvaput").arg(rel.alias));
        l_->relations.append(rel);
        return noChildren();
    }

    // group is the index of the group the band belongs to, or -1. The height is required, but 0 is
    // accepted.
    bool readBand(ReportBand& b, ReportBand::Kind kind, int group)
    {
        b.kind = kind;
        b.line = r_.lineNumber();
        const bool header = kind == ReportBand::Kind::GroupHeader;
        // "repeat" is known only to group headers; on any other band it is refused as an unknown
        // attribute.
        if (!(header ? allowOnly({"height", "stretch", "printwhen", "repeat"}) : allowOnly({"height", "stretch", "printwhen"}))
            || !nonNegative("height", &b.height, true) || !boolean("stretch", &b.stretch)
            || (header && !boolean("repeat", &b.repeat)))
            return false;
        b.printWhen = text("printwhen").trimmed();
        bool autoColumns = false;
        while (r_.readNextStartElement()) {
            ReportElement e;
            if (!readElement(e, group))
                return false;
            if (e.kind == ReportElement::Kind::AutoColumns) {
                // The reader is already at the end of the second <autocolumns>, hence the explicit
                // line of its start.
                if (autoColumns)
                    return fail(QStringLiteral("traka <%1> ima više od jednog <autocolumns>").arg(ReportBand::kindName(kind)), e.line);
                autoColumns = true;
            }
            b.elements.append(e);
        }
        return !r_.hasError();
    }

    // Reads in three steps whose order matters: the name gives the kind, the kind decides which
    // attributes are allowed, and only then are the values read. The text comes last, because
    // reading it takes the reader off the start tag and its attributes.
    bool readElement(ReportElement& e, int group)
    {
        using K = ReportElement::Kind;
        const QString n = element();
        e.line = r_.lineNumber();
        e.font = l_->font;
        if (n == u"label")
            e.kind = K::Label;
        else if (n == u"field")
            e.kind = K::Field;
        else if (n == u"text" || n == u"pagenumber")
            e.kind = K::Text;
        else if (n == u"line")
            e.kind = K::Line;
        else if (n == u"box")
            e.kind = K::Box;
        else if (n == u"image")
            e.kind = K::Image;
        else if (n == u"sum")
            e.kind = K::Sum;
        else if (n == u"count")
            e.kind = K::Count;
        else if (n == u"autocolumns")
            e.kind = K::AutoColumns;
        else
            return fail(QStringLiteral("nepoznat element <%1>").arg(n));

        const bool textual = e.kind == K::Label || e.kind == K::Field || e.kind == K::Text || e.kind == K::Sum
                             || e.kind == K::Count || e.kind == K::AutoColumns;
        // After this switch an attribute that does not suit the kind has been refused. The reads
        // further down can therefore run for all kinds: for a label, "linewidth" is surely missing
        // and the default stays.
        switch (e.kind) {
        case K::Label:
        case K::Text:
            if (!allowOnly({"x", "y", "width", "height", "align", "size", "bold", "italic", "font", "printwhen"}))
                return false;
            break;
        case K::Field:
            if (!allowOnly({"x", "y", "width", "height", "align", "size", "bold", "italic", "font", "printwhen",
                            "expression", "format", "decimals", "thousands", "trim"})
                || !require("expression"))
                return false;
            break;
        case K::Sum:
        case K::Count:
            if (!allowOnly({"x", "y", "width", "height", "align", "size", "bold", "italic", "font", "printwhen",
                            "expression", "decimals", "thousands", "reset", "group"}))
                return false;
            if (e.kind == K::Sum && !require("expression"))
                return false;
            // The list shared with <sum> lets "expression" through, so that <count> can give a
            // message that says why it is wrong.
            if (e.kind == K::Count && has("expression"))
                return fail(QStringLiteral("<count> broji retke i nema izraza"));
            break;
        case K::Line:
            if (!allowOnly({"x1", "y1", "x2", "y2", "linewidth", "printwhen"}))
                return false;
            break;
        case K::Box:
            if (!allowOnly({"x", "y", "width", "height", "linewidth", "fill", "printwhen"}))
                return false;
            break;
        case K::Image:
            if (!allowOnly({"x", "y", "width", "height", "file", "printwhen"}) || !require("file"))
                return false;
            break;
        case K::AutoColumns:
            if (!allowOnly({"x", "y", "height", "size", "bold", "italic", "font", "gap", "maxchars"}))
                return false;
            break;
        }

        if (e.kind == K::Line) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!nonNegative("x1", &x1) || !nonNegative("y1", &y1) || !nonNegative("x2", &x2) || !nonNegative("y2", &y2))
                return false;
            // Built from the two end points and not normalised, so the direction survives: from
            // (50, 0) to (10, 5) the width is -40, and topLeft() and bottomRight() still give the
            // ends as written.
            e.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        } else {
            double x = 0, y = 0, w = 0, h = 0;
            // <autocolumns> may not have a width and may leave out its height; both are then 0.
            // The other kinds here must give both.
            const bool sized = e.kind != K::AutoColumns;
            if (!nonNegative("x", &x) || !nonNegative("y", &y) || !nonNegative("width", &w, sized)
                || !nonNegative("height", &h, sized))
                return false;
            e.rect = QRectF(x, y, w, h);
        }
        if (!nonNegative("linewidth", &e.lineWidth))
            return false;
        e.fill = text("fill").trimmed();
        e.printWhen = text("printwhen").trimmed();
        e.expression = text("expression").trimmed();
        // Only an attribute that is there but blank fails; where one is required, its absence was
        // caught above.
        if (has("expression") && e.expression.isEmpty())
            return fail(QStringLiteral("atribut \"expression\" je prazan"));

        if (textual) {
            e.font.family = text("font", e.font.family);
            if (!number("size", &e.font.size) || !boolean("bold", &e.font.bold) || !boolean("italic", &e.font.italic))
                return false;
            if (e.font.size <= 0)
                return fail(QStringLiteral("veličina slova mora biti veća od nule"));
            // Stays -1 without the attribute, leaving e.align empty, which is not the same as an
            // explicit "left": empty lets numbers go right.
            int align = -1;
            if (!choice("align", {"left", "center", "right"}, &align))
                return false;
            if (align >= 0)
                e.align = align == 0 ? Qt::AlignLeft : align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        }
        int format = 0;
        // The words stand in the order of ReportElement::Format, because the index is cast to it:
        // "number" is 2, Format::Number. Change both together.
        if (!choice("format", {"auto", "text", "number", "date"}, &format))
            return false;
        e.format = static_cast<ReportElement::Format>(format);
        if (!integer("decimals", &e.decimals) || !boolean("thousands", &e.thousands) || !boolean("trim", &e.trim))
            return false;
        // Elements without the attribute are tested as well, so their default of -1 has to pass.
        if (e.decimals > 18 || e.decimals < -1)
            return fail(QStringLiteral("broj decimala mora biti od 0 do 18"));
        if (e.kind == K::Sum || e.kind == K::Count) {
            int reset = 0;
            // As with the format, the words follow the order of ReportElement::Reset.
            if (!choice("reset", {"report", "page", "group"}, &reset))
                return false;
            e.reset = static_cast<ReportElement::Reset>(reset);
            e.groupRef = text("group").trimmed();
            if (!e.groupRef.isEmpty() && e.reset != ReportElement::Reset::Group)
                return fail(QStringLiteral("atribut \"group\" ide samo uz reset=\"group\""));
            // Inside a group's own header or footer, reset="group" without a name means that
            // group, which is known here by its index. The other cases wait for resolve().
            if (e.reset == ReportElement::Reset::Group && e.groupRef.isEmpty() && group >= 0)
                e.resetGroup = group;
        }
        if (e.kind == K::AutoColumns) {
            double gap = e.gap;
            if (!nonNegative("gap", &gap) || !integer("maxchars", &e.maxChars))
                return false;
            e.gap = gap;
            if (e.maxChars < 1)
                return fail(QStringLiteral("atribut \"maxchars\" mora biti veći od nule"));
        }
        if (e.kind == K::Image) {
            QString file = text("file").trimmed();
            // A relative file name is taken from baseDir_, or from the current directory when that
            // is empty. The image has to exist while the layout is parsed, and its absolute path
            // is stored, so a later change of directory does not matter.
            QFileInfo fi(QDir(baseDir_.isEmpty() ? QDir::currentPath() : baseDir_), file);
            if (file.isEmpty() || !fi.isFile())
                return fail(QStringLiteral("slika \"%1\" ne postoji").arg(file));
            e.imagePath = fi.absoluteFilePath();
        }

        const bool hasText = e.kind == K::Label || e.kind == K::Text;
        // Consumes the element up to its end tag; from here on its attributes can no longer be
        // read. A child element is an error for all kinds.
        QString body = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError())
            return fail(QStringLiteral("element <%1> ne sadrži druge elemente").arg(n));
        if (hasText)
            e.text = body.trimmed();
        else if (!body.trimmed().isEmpty())
            return fail(QStringLiteral("element <%1> nema teksta").arg(n), e.line);
        // <pagenumber> is a text element with a ready template: empty it prints the page, while
        // one with its own text keeps that.
        if (n == u"pagenumber" && e.text.isEmpty())
            e.text = QStringLiteral("{page}");
        return true;
    }

    // Group references of sums and the columns of <autocolumns>.
    bool resolve()
    {
        // Pointers into the layout itself, so that the loop below changes the real elements. No
        // band or group may be added while they are in use.
        QList<ReportBand*> all;
        for (auto* b : {&l_->titleBand, &l_->pageHeader, &l_->columnHeader, &l_->detail, &l_->pageFooter, &l_->summary})
            if (*b)
                all << &**b;
        for (auto& g : l_->groups) {
            if (g.header)
                all << &*g.header;
            if (g.footer)
                all << &*g.footer;
        }
        bool captions = false;
        for (ReportBand* b : std::as_const(all)) {
            for (auto& e : b->elements) {
                // Outside the detail band <autocolumns> stands for the captions of the columns;
                // the test after the loop makes sure that there are columns.
                if (e.kind == ReportElement::Kind::AutoColumns && b->kind != ReportBand::Kind::Detail)
                    captions = true;
                // Skips elements that do not reset by group and those that readElement() has
                // already tied to their own group.
                if (e.reset != ReportElement::Reset::Group || e.resetGroup >= 0)
                    continue;
                if (l_->groups.isEmpty())
                    return fail(QStringLiteral("zbroj se poništava po grupi, a izvještaj nema grupa"), e.line);
                if (e.groupRef.isEmpty()) {
                    // Without a reference the innermost group is meant: with three groups that is
                    // index 2.
                    e.resetGroup = l_->groups.size() - 1;
                    continue;
                }
                bool isLevel = false;
                int level = e.groupRef.toInt(&isLevel);
                // Names are tried before levels, so a group named "2" wins over the second level.
                // Otherwise the level counts from 1: "1" gives index 0, and with two groups "3" is
                // unknown.
                for (int i = 0; i < l_->groups.size() && e.resetGroup < 0; ++i)
                    if (l_->groups[i].name.compare(e.groupRef, Qt::CaseInsensitive) == 0)
                        e.resetGroup = i;
                if (e.resetGroup < 0 && isLevel && level >= 1 && level <= l_->groups.size())
                    e.resetGroup = level - 1;
                if (e.resetGroup < 0)
                    return fail(QStringLiteral("nepoznata grupa \"%1\"").arg(e.groupRef), e.line);
            }
        }
        // Can only be judged now, because a page header with captions may be read before the
        // detail band.
        if (captions) {
            bool inDetail = false;
            if (l_->detail)
                for (const auto& e : l_->detail->elements)
                    inDetail = inDetail || e.kind == ReportElement::Kind::AutoColumns;
            if (!inDetail)
                return fail(QStringLiteral("naslovi <autocolumns> traže <autocolumns> u traci <detail>"), 1);
        }
        return true;
    }
};

} // namespace

// Images are looked for beside the layout file, whose folder becomes the base directory. Messages
// about the content carry just the file name, while the one for an unreadable file has the path as
// given.
std::shared_ptr<ReportLayout> ReportLayout::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Opis izvještaja \"%1\" nije moguće pročitati: %2.").arg(path, f.errorString());
        return nullptr;
    }
    QFileInfo fi(path);
    auto l = parse(f.readAll(), fi.absolutePath(), error, fi.fileName());
    if (l)
        l->sourcePath = fi.absoluteFilePath();
    return l;
}

// sourceName serves the messages alone and may be empty; they then give just the line.
std::shared_ptr<ReportLayout> ReportLayout::parse(const QByteArray& xml, const QString& baseDir, QString* error,
                                                  const QString& sourceName)
{
    LayoutParser p(xml, baseDir, sourceName);
    return p.run(error);
}

// Replaces the earlier lines. Trimming removes the indentation of the XML, and blank lines are
// dropped.
void ReportLayout::setEnvironment(const QStringList& lines)
{
    environment_.clear();
    for (const QString& l : lines) {
        QString t = l.trimmed();
        if (!t.isEmpty())
            environment_ << t;
    }
}

// The value of the first line that begins with the key and an equals sign, case ignored; an empty
// string when there is none.
QString ReportLayout::environmentValue(const QString& key) const
{
    // The equals sign is part of the search, so "PAPER" does not find "PAPERSIZE=9". It must
    // follow the key directly: "COPIES =2" is not found for "COPIES", while "COPIES= 2" gives "2".
    const QString k = key + u'=';
    for (const QString& l : environment_)
        if (l.startsWith(k, Qt::CaseInsensitive))
            return l.mid(k.size()).trimmed();
    return QString();
}

} // namespace platform
