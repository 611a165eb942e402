/*
 * Prints or previews a report chosen by its form and layout IDs. printdocument() looks the pair up
 * in obl_obr and finds the layout file, printreport() loads it and gathers the form's properties
 * into a Job, and printlayout() paginates the data and hands the pages to the caller's output, the
 * preview or the printer. The properties are filled by name through engineproperties() and may be
 * overridden from cDataEnv by initsect2(), so both have to happen before printing. Failures travel
 * back as false with a text in error.
 */
#include "shell/grafreportengine.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/KeepSelection.h"
#include "framework/expr/ExpressionReportAdapter.h"
#include "framework/core/PropertyBag.h"
#include "framework/expr/SessionExprContext.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPaginator.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportSelection.h"
#include "shell/DataEnvSettings.h"
#include "shell/ReportEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>

using framework::PropertyBag;
using namespace platform;

namespace shell {

grafreportengine::grafreportengine(DataSession& session, QString resourcesDir, QWidget* parent)
    : xfrmstd(parent), session_(&session), resources_(std::move(resourcesDir))
{
    setObjectName(QStringLiteral("grafreportengine"));
    setcaption(QStringLiteral("Odabir printera"));
}

// The output is set before Init() handles the parameters, so the form already has it if anything
// is printed from there on.
grafreportengine* grafreportengine::open(framework::CtrlArray& params, DataSession& session,
                                         const QString& resourcesDir, Output output)
{
    auto* e = new grafreportengine(session, resourcesDir);
    e->output = std::move(output);
    e->Init(&params);
    return e;
}

// Overrides only the properties that cDataEnv names. A setting that is absent keeps the earlier
// value, while one that is present but empty replaces it.
void grafreportengine::initsect2()
{
    if (cDataEnv.trimmed().isEmpty())
        return;
    framework::SessionExprContext ctx(*session_);
    const DataEnvSettings s = DataEnvSettings::read(cDataEnv, ctx);
    if (s.startSelect)
        cStartSelect = *s.startSelect;
    if (s.forWhile)
        cForWhile = *s.forWhile;
    if (s.scope)
        cScope = *s.scope;
    if (s.startPage)
        nStartPage = *s.startPage;
    if (s.endPage)
        nEndPage = *s.endPage;
}

// A relative name is taken under the resources folder: "reports/a.xml" with "/srv/res" gives
// "/srv/res/reports/a.xml". Empty and absolute names pass through, as does any name when there is
// no resources folder.
QString grafreportengine::layoutpath(const QString& rptfile) const
{
    const QString f = QDir::fromNativeSeparators(rptfile.trimmed());
    if (f.isEmpty() || QDir::isAbsolutePath(f) || resources_.isEmpty())
        return f;
    return QDir(resources_).filePath(f);
}

bool grafreportengine::printdocument(QString* error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    const QString obr = cID_Obr.trimmed();
    const QString obl = cID_Obl.trimmed();
    bool found = false;
    QString tip, rptfile, obrData;
    {
        // The lookup has a block of its own so that keep ends, and a table opened here is closed,
        // before the report starts to run on the same session.
        framework::KeepSelection keep(*session_);
        // Remembers whether the table was opened here. One that the caller already had open is not
        // closed, and gets its order back after the search.
        const bool opened = !session_->isOpen(u"obl_obr");
        if (opened && !framework::DataFunc::DBOpenAlias(*session_, QStringLiteral("data!obl_obr"), QStringLiteral("obl_obr"))) {
            *error = QStringLiteral("tablica oblika obrazaca se ne može otvoriti");
            return false;
        }
        Cursor* c = session_->cursor(u"obl_obr");
        const QString oldOrder = c->order();
        c->setOrder(QString());
        // The layout id must match whole: "ETALON1" never takes "ETALON10".
        for (bool ok = c->goTop(); ok && !c->eof(); ok = c->skip()) {
            if (c->value(u"id_obr").text().trimmed() == obr && c->value(u"id_obl").text().trimmed() == obl) {
                tip = c->value(u"tip").text().trimmed();
                rptfile = c->value(u"rptfile").text().trimmed();
                obrData = c->value(u"obr_data").text();
                found = true;
                break;
            }
        }
        c->setOrder(oldOrder);
        if (opened)
            framework::DataFunc::DBCloseAlias(*session_, QStringLiteral("obl_obr"));
    }

    if (!found) {
        *error = QStringLiteral("nema oblika \"%1\" u popisu oblika obrazaca").arg(obl);
        return false;
    }
    if (tip != u"GREPORT") {
        *error = QStringLiteral("oblik \"%1\" je vrste \"%2\", a ispisuje se samo vrsta \"GREPORT\"").arg(obl, tip);
        return false;
    }
    if (rptfile.isEmpty()) {
        *error = QStringLiteral("oblik \"%1\" ne navodi datoteku izvještaja").arg(obl);
        return false;
    }
    const QString path = layoutpath(rptfile);
    const QFileInfo fi(path);
    // Also refuses a folder, which exists but is not a file.
    if (!fi.isFile()) {
        *error = QStringLiteral("datoteka izvještaja \"%1\" ne postoji").arg(path);
        return false;
    }
    // Only the last suffix is dropped: "/srv/res/a.b.xml" gives the name "a.b" and the path
    // "/srv/res/", with its closing separator.
    cReportName = fi.completeBaseName();
    cReportPath = QDir::toNativeSeparators(fi.absolutePath() + u'/');
    return printreport(fi.absoluteFilePath(), obrData, error);
}

bool grafreportengine::printreport(const QString& layoutFile, const QString& obrData, QString* error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    std::shared_ptr<ReportLayout> layout = ReportLayout::load(layoutFile, error);
    if (!layout)
        return false;
    // Must come before printlayout(), which builds the printer options from the layout's
    // environment and would otherwise miss the form's printer and copies.
    layout->setEnvironment(ReportEnvironment::overlay(layout->environment(), obrData, cID_Prn, nBrPrim));
    Job job;
    job.printer = cID_Prn.trimmed();
    job.copies = nBrPrim;
    job.startSelect = cStartSelect;
    job.forWhile = cForWhile;
    job.scope = cScope;
    job.fromPage = nStartPage;
    job.toPage = nEndPage;
    job.preview = lPreviewDoc;
    // the columns hold for the alias they were chosen for, not for another start alias
    if (!cColumns.isEmpty() && cStartSelect.trimmed().compare(columnsFor_.trimmed(), Qt::CaseInsensitive) == 0) {
        // Each line is a field name, optionally followed by a tab and a text. "ime" alone gives an
        // empty text, and a line with a blank field name is skipped. Only the first tab divides,
        // and what follows it is kept untrimmed.
        for (const QString& line : cColumns.split(u'\n')) {
            const qsizetype tab = line.indexOf(u'\t');
            const QString field = (tab < 0 ? line : line.left(tab)).trimmed();
            if (!field.isEmpty())
                job.columns.append({field, tab < 0 ? QString() : line.mid(tab + 1)});
        }
    }
    return printlayout(*layout, *session_, job, output, error);
}

// Takes all it needs from its arguments and reads none of the form's properties. The page settings
// of the layout passed in can change, since applyPage() gets pointers to them.
bool grafreportengine::printlayout(ReportLayout& layout, DataSession& session, const Job& job, const Output& output,
                                   QString* error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    std::optional<ReportSelection> sel = ReportSelection::parse(job.forWhile, job.scope, error);
    if (!sel)
        return false;
    // A first page of 0 or less becomes 1; the last page is passed on as given.
    sel->fromPage = std::max(job.fromPage, 1);
    sel->toPage = job.toPage;

    const QString printer = job.printer.trimmed();
    ReportPrinter::Options opts = ReportPrinter::Options::fromEnvironment(layout.environment());
    opts.printerName = printer;
    // The paper and orientation of the environment before the pages are laid out.
    opts.applyPage(&layout.pageName, &layout.paperSize, &layout.landscape);
    // At least one copy: 0 becomes 1.
    opts.copies = std::max(job.copies, 1);
    // A printer that is not installed is refused, never replaced by another one.
    if (!output && !printer.isEmpty() && !ReportPrinter::find(printer, error))
        return false;

    std::optional<ReportDocument> doc;
    {
        // Pagination works on the caller's session and may select another alias, so the selection
        // is noted first.
        const QString keep = session.selectedAlias();
        framework::ExpressionReportAdapter expressions;
        ReportPaginator paginator(layout, expressions);
        if (!job.columns.isEmpty())
            paginator.setColumns(job.columns);
        doc = paginator.run(session, job.startSelect.trimmed(), *sel, error);
        // Runs before the result is checked, so a failed run restores the selection too. If
        // nothing was selected, or the alias can no longer be selected, the session ends with no
        // selection.
        if (keep.isEmpty() || !session.select(keep))
            session.selectNone();
    }
    if (!doc)
        return false;
    // A run that succeeds but yields no pages is reported as a failure, so neither an empty
    // preview nor an empty print job follows.
    if (doc->pages.isEmpty()) {
        *error = QStringLiteral("izvještaj nema nijedne stranice za ispis");
        return false;
    }
    // The caller's output replaces both the preview and the printer. It is told whether a preview
    // was wanted, and the printer's name was not looked up for it.
    if (output)
        return output(*doc, opts, job.preview, error);
    // Waits until the preview is closed and then returns true, whether or not anything was printed
    // from it.
    if (job.preview) {
        ReportPreview p(*doc, printer);
        p.exec();
        return true;
    }
    return ReportPrinter::print(*doc, opts, error);
}

bool grafreportengine::queryunload(bool fromUser)
{
    // Cleared before the base class is asked, so that choices made in this form do not count as
    // unsaved changes when it closes.
    setlupdated(false);
    return xfrmstd::queryunload(fromUser);
}

const framework::PropertyTable<grafreportengine>& grafreportengine::engineproperties()
{
    using P = framework::PropertyTable<grafreportengine>;
    using T = grafreportengine;
    // Built at the first call and shared by all forms of this type; the entries hold member
    // pointers, so each call passes the object it works on.
    static const P table{
        P::member("CID_OBR", &T::cID_Obr),
        P::member("CID_OBL", &T::cID_Obl),
        P::member("CID_PRN", &T::cID_Prn),
        P::member("NBRPRIM", &T::nBrPrim),
        P::member("LPREVIEWDOC", &T::lPreviewDoc),
        P::member("CDATAENV", &T::cDataEnv),
        P::member("CSTARTSELECT", &T::cStartSelect),
        // the columns hold for the start alias given before them
        P::computed(
            "CCOLUMNS", [](const T& t) { return Value(t.cColumns); },
            [](T& t, const Value& v) {
                // Notes the start alias in force at this moment, so CSTARTSELECT has to be set
                // before CCOLUMNS. If the columns were given under "stavke" and the alias later
                // becomes "kupci", also through initsect2(), printreport() leaves them out.
                t.cColumns = PropertyBag::toText(v);
                t.columnsFor_ = t.cStartSelect;
            }),
        P::member("CFORWHILE", &T::cForWhile),
        P::member("CSCOPE", &T::cScope),
        P::member("NSTARTPAGE", &T::nStartPage),
        P::member("NENDPAGE", &T::nEndPage),
        P::readonly("CREPORTNAME", &T::cReportName),
        P::readonly("CREPORTPATH", &T::cReportPath),
    };
    return table;
}

bool grafreportengine::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    // The form's own table goes first; the base class is tried only when the table does not take
    // the value.
    return engineproperties().set(*this, n, v, o) || xfrmstd::settypedproperty(n, v, o);
}

std::optional<Value> grafreportengine::gettypedproperty(const QString& n) const
{
    // Same order as in settypedproperty(), so a name found in both is read from the place where it
    // was set.
    if (auto v = engineproperties().get(*this, n))
        return v;
    return xfrmstd::gettypedproperty(n);
}

} // namespace shell
