/*
 * Lets the clerk print a list of print forms on behalf of a caller. Opening loads the tables and
 * an empty work cursor, which initsect2 fills from the ids in cObrasci. A print run gathers the
 * ticked rows and gives each to printone, which settles printer and layout, starts an engine
 * through the factory and releases it afterwards. The caller's hooks run around each form and may
 * delete the window, so the run checks after them that it still exists. Release and the destructor
 * share the clean-up, with flags that keep it from happening twice.
 */
#include "framework/print/xfrmstdprint.h"

#include "framework/procs/KeepSelection.h"

#include "framework/procs/DataFunc.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/HookCall.h"
#include "framework/core/PrintCaller.h"
#include "framework/core/PrintEngine.h"
#include "framework/core/PropertyBag.h"
#include "framework/print/PrintFormGrid.h"
#include "framework/binding/xchkstd.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xcmdstdexit.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace platform;

namespace framework {

namespace {

// Shift, Ctrl or Alt held down makes it a different key; other modifiers, such as the keypad's,
// are ignored.
bool isescape(const QKeyEvent* event)
{
    return event && event->key() == Qt::Key_Escape
           && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

const QStringList Tables{QStringLiteral("obrasci"), QStringLiteral("obl_obr"), QStringLiteral("prn_path")};

QString text(const Cursor* c, const char* field)
{
    return c->value(QString::fromLatin1(field)).text();
}

// The previously selected alias is selected again when the scope ends.

} // namespace

xfrmstdprint::xfrmstdprint(DataSession& session, EngineFactory engines, QString machineId, QWidget* parent)
    : xfrmstd(parent), cLocalMachineID(std::move(machineId)), session_(&session), engines_(std::move(engines))
{
    setObjectName(QStringLiteral("printman"));
    usesession(&session);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    defaultprinter = [] { return QPrinterInfo::defaultPrinterName(); };

    list_ = new PrintFormGrid(this);
    list_->setObjectName(QStringLiteral("frmbrowse"));
    list_->recordsource = QString::fromLatin1(WorkCursor);

    preview_ = new xchkstd(this);
    preview_->setObjectName(QStringLiteral("chkPreview"));
    preview_->setText(QStringLiteral("Pregled prije ispisa"));
    // The box drives the flag here; the way back, from the LPREVIEWDOC property to the box, is in
    // printproperties.
    connect(preview_, &QCheckBox::toggled, this, [this](bool on) { lpreviewdoc = on; });

    printButton_ = new xcmdstddisable(this);
    printButton_->setObjectName(QStringLiteral("cmdIspis"));
    printButton_->setText(QStringLiteral("Ispis"));
    printButton_->setaction([this] { return printrun(); });
    exitButton_ = new xcmdstdexit(this);
    exitButton_->setObjectName(QStringLiteral("cmdIzlaz"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preview_);
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(exitButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(420, 260);
}

xfrmstdprint::~xfrmstdprint()
{
    // Gone without a release (its caller deleted it): the caller still hears of it,
    // so that its busy lock is freed.
    if (!notified_ && caller_id)
        if (auto* pc = dynamic_cast<PrintCaller*>(caller_id.data()))
            pc->printmanagerclosed(this);
    // The tables lie in the caller's session, so they are closed here only while the caller still
    // exists. After a release, unload has already run and returns at once.
    if (caller_id)
        unload();
}

xfrmstdprint* xfrmstdprint::open(CtrlArray& request, DataSession& session, EngineFactory engines,
                                 const QString& machineId)
{
    auto* pm = new xfrmstdprint(session, std::move(engines), machineId);
    // Loading comes before Init so that the tables and the work cursor exist when the request is
    // taken in. A failed load has already closed what it opened, so the object can simply be
    // deleted.
    if (!pm->load()) {
        delete pm;
        return nullptr;
    }
    pm->Init(&request);
    return pm;
}

bool xfrmstdprint::load()
{
    KeepSelection keep(*session_);
    for (const QString& t : Tables) {
        if (!DataFunc::DBOpenAlias(*session_, QStringLiteral("data!") + t, t)) {
            unload();
            return false;
        }
        // Noted one by one, so that a failure closes just what was opened: if prn_path fails,
        // obrasci and obl_obr are closed again.
        opened_ << t;
    }
    const QString work = QString::fromLatin1(WorkCursor);
    // A work cursor left in the session under the same name would stand in the way of the new one.
    session_->close(work);
    const QList<FieldDef> fields{
        FieldDef::make(QStringLiteral("recsel"), FieldType::Logical),
        FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 40),
        FieldDef::make(QStringLiteral("id_obr"), FieldType::Character, 20),
        FieldDef::make(QStringLiteral("br_prim"), FieldType::Numeric, 2, 0),
        FieldDef::make(QStringLiteral("tip"), FieldType::Character, 10),
        FieldDef::make(QStringLiteral("dataenv"), FieldType::Memo),
    };
    if (!session_->createCursor(work, fields)) {
        unload();
        return false;
    }
    opened_ << work;
    // The columns over the still empty cursor.
    list_->Init();
    return true;
}

void xfrmstdprint::unload()
{
    // Reached from a failed load, from release and from the destructor; only the first call closes
    // anything.
    if (unloaded_)
        return;
    unloaded_ = true;
    KeepSelection keep(*session_);
    for (const QString& a : std::as_const(opened_)) {
        // The work cursor was created directly in the session and is closed there; the tables came
        // through DataFunc and go back through it.
        if (a == QLatin1String(WorkCursor))
            session_->close(a);
        else
            DataFunc::DBCloseAlias(*session_, a);
    }
    opened_.clear();
}

// Rows follow the order of cObrasci, not that of the table. Blank pieces and unknown ids add
// nothing, and a repeated id adds a second row: "A1; B2;;A1" gives A1, B2, A1 when both exist.
void xfrmstdprint::initsect2()
{
    Cursor* work = session_->cursor(QString::fromLatin1(WorkCursor));
    Cursor* obrasci = session_->cursor(u"obrasci");
    if (!work || !obrasci)
        return;
    KeepSelection keep(*session_);
    work->zap();
    const QStringList pieces = cObrasci.split(u';');
    for (const QString& piece : pieces) {
        const QString id = piece.trimmed();
        if (id.isEmpty())
            continue;
        const QString oldOrder = obrasci->order();
        // The scan runs without an index order, so the first matching row in the table's own order
        // is taken. The break leaves only the inner loop, and the old order is put back for every
        // piece.
        obrasci->setOrder(QString());
        for (bool ok = obrasci->goTop(); ok && !obrasci->eof(); ok = obrasci->skip()) {
            if (text(obrasci, "id_obr").trimmed() != id)
                continue;
            work->append();
            // Each form starts ticked, so printing without touching the list prints them all.
            work->setValue(u"recsel", Value(true));
            work->setValue(u"naziv", obrasci->value(u"naziv"));
            work->setValue(u"id_obr", obrasci->value(u"id_obr"));
            work->setValue(u"br_prim", obrasci->value(u"br_prim"));
            work->setValue(u"tip", obrasci->value(u"tip"));
            work->setValue(u"dataenv", obrasci->value(u"dataenv"));
            break;
        }
        obrasci->setOrder(oldOrder);
    }
    work->goTop();
    list_->refreshgrid();
}

// An empty result, for a caller of neither kind or one without a data source, makes printone leave
// out both cStartSelect and cColumns.
QString xfrmstdprint::startalias() const
{
    if (auto* fs = qobject_cast<xfrmsetdatastd*>(caller_id.data()))
        return fs->cdatasource.trimmed();
    if (auto* f = qobject_cast<xfrmstd*>(caller_id.data()))
        return f->cdatasource.trimmed();
    return QString();
}

bool xfrmstdprint::printsettings(const QString& idObr, QString* idPrn, QString* idObl, QString* error)
{
    Cursor* prn = session_->cursor(u"prn_path");
    if (!prn) {
        *error = QStringLiteral("tablica prn_path nije otvorena");
        return false;
    }
    const QString machine = cLocalMachineID.trimmed();
    const QString oldOrder = prn->order();
    // The lookup compares trimmed values row by row and does not depend on an index. The caller's
    // order is restored whether or not a row is found.
    prn->setOrder(QString());
    bool found = false;
    for (bool ok = prn->goTop(); ok && !prn->eof(); ok = prn->skip()) {
        if (text(prn, "owner_type").trimmed() == u"M" && text(prn, "owner_id").trimmed() == machine
            && text(prn, "id_obr").trimmed() == idObr.trimmed()) {
            *idPrn = text(prn, "id_prn").trimmed();
            *idObl = text(prn, "id_obl").trimmed();
            found = true;
            break;
        }
    }
    prn->setOrder(oldOrder);
    if (found)
        return true;
    // The first print of this print form here: its settings row, printer and layout
    // empty (the defaults).
    idPrn->clear();
    idObl->clear();
    // The chain stops at the first step that fails, so commit is reached only with all three key
    // fields set.
    const bool stored = prn->append() && prn->setValue(u"owner_type", Value(QStringLiteral("M")))
                        && prn->setValue(u"owner_id", Value(machine))
                        && prn->setValue(u"id_obr", Value(idObr.trimmed())) && prn->commit();
    if (!stored) {
        *error = QStringLiteral("postavke ispisa ove radne stanice nisu spremljene: ") + prn->lastError().message;
        // The error text is read before the revert, which drops the half-filled row.
        prn->revert();
    }
    return stored;
}

bool xfrmstdprint::printone(const Record& row, QString* error)
{
    const QString idObr = row.get(u"id_obr").text();
    QString idPrn, idObl;
    if (!printsettings(idObr, &idPrn, &idObl, error))
        return false;
    // Empty settings are filled in for this print only and not written back, so a workstation
    // without a chosen printer follows a later change of the system's default.
    if (idObl.isEmpty())
        idObl = QString::fromLatin1(DefaultLayout);
    if (idPrn.isEmpty() && defaultprinter)
        idPrn = defaultprinter();

    if (!engines_) {
        *error = QStringLiteral("ispis nije dostupan");
        return false;
    }
    CtrlArray params = CtrlArray::make(20);
    // The button is passed as an object because the engine links itself into it; that link is
    // checked once the factory returns.
    params.fill(QStringLiteral("Caller_ID"), Value(), printButton_);
    params.fill(QStringLiteral("StartMode"), Value(QStringLiteral("STEALTH")));
    params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("Linked")));
    params.fill(QStringLiteral("cID_Obr"), Value(idObr.trimmed()));
    params.fill(QStringLiteral("cID_Obl"), Value(idObl));
    params.fill(QStringLiteral("cID_Prn"), Value(idPrn));
    // Taken from the work cursor's row, so it is the number of copies as the clerk left it, not
    // the one stored in obrasci.
    params.fill(QStringLiteral("nBrPrim"), row.get(u"br_prim"));
    params.fill(QStringLiteral("lPreviewDoc"), Value(lpreviewdoc));
    params.fill(QStringLiteral("cDataEnv"), row.get(u"dataenv"));
    const QString start = startalias();
    if (!start.isEmpty()) {
        params.fill(QStringLiteral("cStartSelect"), Value(start));
        // the generic list shows what the clerk's grid shows, never a field it hides
        const QString columns = printcolumns(start);
        if (!columns.isEmpty())
            params.fill(QStringLiteral("cColumns"), Value(columns));
    }

    QObject* engine = nullptr;
    {
        // Covers only the opening of the engine: the selected alias is back before the document is
        // printed. An exception from the factory is treated like an engine that did not open.
        KeepSelection keep(*session_);
        try {
            engine = engines_(params, *session_);
        } catch (...) {
            engine = nullptr;
        }
    }
    auto* pe = dynamic_cast<PrintEngine*>(engine);
    // An engine counts as started only if it was returned, is the very object linked in the button
    // and can print. Failing one of these, it is released and the form is reported.
    if (!engine || printButton_->oLinkedObject.data() != engine || !pe) {
        Releasable::releaseobject(engine);
        printButton_->oLinkedObject.clear();
        *error = QStringLiteral("izvještaj se nije mogao pokrenuti");
        return false;
    }
    bool ok = false;
    // An exception becomes an ordinary failure, so the engine is still released and the next form
    // gets its turn.
    try {
        ok = pe->printdocument(error);
    } catch (...) {
        ok = false;
        *error = QStringLiteral("greška pri ispisu");
    }
    Releasable::releaseobject(engine);
    // The cleared link keeps the next form's check from meeting this engine.
    printButton_->oLinkedObject.clear();
    return ok;
}

// The result is true on every path; failures are told through failures_ and the closing message.
bool xfrmstdprint::printrun()
{
    Cursor* work = session_->cursor(QString::fromLatin1(WorkCursor));
    if (!work)
        return true;
    // A cell still being edited is finished first, so that its tick or number of copies counts in
    // this run.
    list_->closecell();
    // Becomes null if a hook or an engine deletes the window; from then on no member may be
    // touched.
    QPointer<xfrmstdprint> self(this);
    KeepSelection keep(*session_);
    // An engine still linked from earlier would be mistaken for the new one's link, so it goes
    // first.
    if (QObject* old = printButton_->oLinkedObject.data()) {
        Releasable::releaseobject(old);
        printButton_->oLinkedObject.clear();
    }
    failures_.clear();
    auto* caller = dynamic_cast<PrintCaller*>(caller_id.data());

    // The ticked rows first: the hooks may move the work cursor.
    QList<Record> rows;
    QStringList printed;
    for (bool ok = work->goTop(); ok && !work->eof(); ok = work->skip())
        if (work->value(u"recsel").logical())
            rows << work->scatter();
    for (const Record& row : std::as_const(rows)) {
        // The hooks get the id padded to the 20 characters of the id_obr field, so "A1" is
        // followed by 18 blanks. The lists of printed and failed forms hold it trimmed.
        const QString id = row.get(u"id_obr").text().leftJustified(20, u' ');
        const bool ready = caller ? HookCall::ask([&] { return caller->openprintdata(id); }) : true;
        if (!self)
            return true;
        QString error;
        // A form whose data the caller refuses is neither printed nor listed as failed, yet
        // closeprintdata still follows. A previewed form that succeeds enters neither list.
        if (ready && !printone(row, &error))
            failures_ << QStringLiteral("%1: %2").arg(id.trimmed(), error);
        else if (ready && !lpreviewdoc)
            printed << id.trimmed();
        if (!self)
            return true;
        if (caller)
            HookCall::run([&] { caller->closeprintdata(id); });
        if (!self)
            return true;
    }
    if (caller && !printed.isEmpty()) {
        HookCall::run([&] { caller->printedforms(printed); });
        if (!self)
            return true;
    }
    // Looked up again by name, because a hook may have closed the cursor that work points to.
    if (Cursor* w = session_->cursor(QString::fromLatin1(WorkCursor)))
        w->goTop();
    list_->syncrow();
    if (!failures_.isEmpty())
        FrameworkContext::instance().sink()->messageBox(
            QStringLiteral("Nisu ispisani obrasci:\n") + failures_.join(u'\n'), MessageSink::IconExclamation);
    return true;
}

void xfrmstdprint::release()
{
    if (isreleased())
        return;
    // Releasing the engine may take the caller with it, so the caller is held weakly and tested
    // afterwards.
    QPointer<QObject> caller = caller_id;
    if (QObject* engine = printButton_->oLinkedObject.data())
        Releasable::releaseobject(engine);
    if (caller)
        if (auto* pc = dynamic_cast<PrintCaller*>(caller.data())) {
            // Set before the call: if the caller deletes the window inside the hook, the
            // destructor does not notify it a second time.
            notified_ = true;
            HookCall::run([&] { pc->printmanagerclosed(this); });
        }
    xfrmstd::release();
    // Comes last, so the tables are still open while the caller and the base class do their part.
    unload();
}

bool xfrmstdprint::BeforePrint(const QString& tcObrasci)
{
    // F2 inside the print manager opens no second one.
    (void)tcObrasci;
    return false;
}

bool xfrmstdprint::queryunload(bool fromUser)
{
    setlupdated(false);
    return xfrmstd::queryunload(fromUser);
}

// Uses the same test as keypress, so the Esc claimed here is exactly the one handled there.
bool xfrmstdprint::claimskey(const QKeyEvent* event) const
{
    return isescape(event) || xfrmstd::claimskey(event);
}

bool xfrmstdprint::keypress(QKeyEvent* event)
{
    if (isescape(event)) {
        // Esc goes through the button, so both ways out run the same action.
        exitButton_->click();
        return true;
    }
    return xfrmstd::keypress(event);
}

QString xfrmstdprint::printcolumns(const QString& alias) const
{
    QList<xfrmstd*> forms;
    if (auto* fs = qobject_cast<xfrmsetdatastd*>(caller_id.data()))
        forms = fs->forms();
    else if (auto* f = qobject_cast<xfrmstd*>(caller_id.data()))
        forms << f;
    xgrdstd* grid = nullptr;
    for (xfrmstd* f : std::as_const(forms)) {
        const QList<xgrdstd*> grids = f->findChildren<xgrdstd*>();
        for (xgrdstd* g : grids) {
            // Aliases are compared without case or outer blanks. The first grid that fits is kept
            // until one named browsegrid replaces it; with several of that name the last wins.
            if (g->lLocalNavigation || g->recordsource.trimmed().compare(alias.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            // the browse grid before any other over the alias
            if (!grid || g->objectName().compare(u"browsegrid", Qt::CaseInsensitive) == 0)
                grid = g;
        }
    }
    if (!grid)
        return QString();
    QStringList lines;
    const QHeaderView* h = grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // Walks the positions as shown, not the columns as created: if column 2 was dragged to the
        // front, position 0 gives 2 and its line comes first.
        const int section = h->logicalIndex(v);
        const xclmnstd* c = grid->column(section);
        if (!c || h->isSectionHidden(section))
            continue;
        // Only the part after the last dot is kept: "obrasci.naziv" gives "naziv", and a name
        // without a dot stays whole.
        QString field = c->controlsource;
        if (const qsizetype dot = field.lastIndexOf(u'.'); dot >= 0)
            field = field.mid(dot + 1);
        const QString caption = grid->gridmodel()->headerData(section, Qt::Horizontal).toString();
        // Tab and line break separate the parts of the result, so inside a caption they become
        // blanks; a caption broken into "Br." and "prim." stays on one line.
        lines << field.trimmed() + u'\t' + QString(caption).replace(u'\t', u' ').replace(u'\n', u' ');
    }
    // a grid that shows nothing still hides everything
    return lines.isEmpty() ? QStringLiteral("\t") : lines.join(u'\n');
}

Qt::WindowFlags xfrmstdprint::subwindowflags() const
{
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

const PropertyTable<xfrmstdprint>& xfrmstdprint::printproperties()
{
    using P = PropertyTable<xfrmstdprint>;
    using T = xfrmstdprint;
    static const P table{
        P::member("COBRASCI", &T::cObrasci),
        P::computed(
            "LPREVIEWDOC", [](const T& f) { return Value(f.lpreviewdoc); },
            [](T& f, const Value& v) {
                f.lpreviewdoc = PropertyBag::toLogical(v);
                // The flag is already set, so the box only has to follow it; with its signals
                // blocked nothing connected to toggled runs.
                const QSignalBlocker quiet(f.preview_);
                f.preview_->setChecked(f.lpreviewdoc);
            }),
    };
    return table;
}

bool xfrmstdprint::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    // A name this table does not take is passed on to the base class; reading works the same way.
    return printproperties().set(*this, n, v, o) || xfrmstd::settypedproperty(n, v, o);
}

std::optional<Value> xfrmstdprint::gettypedproperty(const QString& n) const
{
    if (auto v = printproperties().get(*this, n))
        return v;
    return xfrmstd::gettypedproperty(n);
}

} // namespace framework
