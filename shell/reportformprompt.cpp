/*
 * Lets the clerk choose how one report layout is printed, then hands the layout and the choices to
 * the report engine's static print path. Opening works out the layout file, reads its printer
 * settings, matches them against the installed printers and fills the controls. Picking another
 * printer refills paper, bin and copies while keeping the earlier choices where the new printer
 * allows. The combo boxes hold names only, so their rows must stay parallel to the printer, paper
 * and bin lists from which the numbers are looked up. Printing writes the choices into the
 * layout's environment in memory before the engine runs it.
 */
#include "shell/reportformprompt.h"

#include "framework/controls/xcbostd.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xopgstd.h"
#include "framework/forms/FrameworkContext.h"
#include "platform/report/ReportLayout.h"
#include "shell/PrinterChoices.h"
#include "shell/ReportEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>

using framework::PropertyBag;
using platform::PrinterCapabilities;
using platform::PrinterList;
using platform::Value;

namespace shell {

namespace {

// Upper bound of both page boxes and the last page passed when the whole report is wanted; it
// equals the default of the engine job's toPage.
constexpr int LastPage = 9999;

// A sheet of paper upright or on its side, with a few lines of text on it.
QPixmap pagepicture(bool landscape)
{
    QPixmap pm(44, 44);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Both shapes sit centred in the 44 pixel square: 36 leaves a margin of 4 on each side and 26
    // leaves 9.
    const QRect sheet = landscape ? QRect(4, 9, 36, 26) : QRect(9, 4, 26, 36);
    p.fillRect(sheet, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(sheet);
    p.setPen(QPen(Qt::gray, 1));
    // QRect::bottom() is top + height - 1, so the landscape sheet runs from 9 to 34 and gets lines
    // at 14, 18, 22, 26 and 30; the upright one gets seven, from 9 to 33.
    for (int y = sheet.top() + 5; y < sheet.bottom() - 3; y += 4)
        p.drawLine(sheet.left() + 4, y, sheet.right() - 4, y);
    return pm;
}

framework::xlblstd* label(const QString& text, QWidget* parent)
{
    auto* l = new framework::xlblstd(parent);
    l->setText(text);
    return l;
}

QSpinBox* spinner(int minimum, int maximum, int value, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    // The range has to come before the value, because QSpinBox clamps to the current range: a new
    // box stops at 99 and would cut 9999 down.
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

// The option group sits inside its frame without a frame of its own.
void setoptions(framework::xopgstd* group, const QString& first, const QString& second)
{
    group->setTitle(QString());
    group->setFlat(true);
    group->setStyleSheet(QStringLiteral("QGroupBox { border: 0px; margin: 0px; padding: 0px; }"));
    group->layout()->setContentsMargins(0, 0, 0, 0);
    // The two buttons have the ids 1 and 2, and the rest of the dialog tests for 2 (landscape, or
    // a page range), so the order of the texts matters.
    group->buttons()->button(1)->setText(first);
    group->buttons()->button(2)->setText(second);
}

bool isplain(const QKeyEvent* event, std::initializer_list<int> keys)
{
    // The keypad modifier is not among those refused, so Enter on the numeric keypad counts as
    // plain.
    if (!event || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    for (int k : keys)
        if (event->key() == k)
            return true;
    return false;
}

} // namespace

// The session is kept as a pointer and used when printing, so it must outlive the dialog. The
// controls are built here because initsect2 fills them and expects them to exist.
reportformprompt::reportformprompt(platform::DataSession& session, QString resourcesDir, QWidget* parent)
    : xfrmstd(parent), session_(&session), resources_(std::move(resourcesDir))
{
    setObjectName(QStringLiteral("reportformprompt"));
    setcaption(QString::fromLatin1(Caption));
    usesession(&session);
    build();
}

reportformprompt::~reportformprompt() = default;

// The chooser and the output are set before Init, since the opening may already ask for a file. A
// dialog whose file choice was cancelled is released here and the caller gets nullptr, so a
// returned pointer is one that can print or explain why not.
reportformprompt* reportformprompt::open(framework::CtrlArray& params, platform::DataSession& session,
                                         const QString& resourcesDir, FileChooser chooser,
                                         grafreportengine::Output output)
{
    auto* d = new reportformprompt(session, resourcesDir);
    d->choosefile = std::move(chooser);
    d->output = std::move(output);
    d->Init(&params);
    if (d->ended_) {
        d->release();
        return nullptr;
    }
    return d;
}

// Creates the controls with neutral contents and wires them up; printers, papers, bins and copies
// come later from initsect2.
void reportformprompt::build()
{
    auto* grid = new QGridLayout(this);

    auto* printer = new QGroupBox(QStringLiteral("Printer"), this);
    auto* pl = new QGridLayout(printer);
    cboPrinter_ = new framework::xcbostd(printer);
    cboPrinter_->setMinimumWidth(280);
    lblPort_ = label(QString(), printer);
    lblPort_->setObjectName(QStringLiteral("lblPutanja"));
    pl->addWidget(label(QStringLiteral("Naziv:"), printer), 0, 0);
    pl->addWidget(cboPrinter_, 0, 1);
    pl->addWidget(label(QStringLiteral("Putanja:"), printer), 1, 0);
    pl->addWidget(lblPort_, 1, 1);
    pl->setColumnStretch(1, 1);
    grid->addWidget(printer, 0, 0, 1, 2);

    auto* paper = new QGroupBox(QStringLiteral("Papir"), this);
    auto* ppl = new QGridLayout(paper);
    cboPaper_ = new framework::xcbostd(paper);
    cboBin_ = new framework::xcbostd(paper);
    ppl->addWidget(label(QStringLiteral("Veličina"), paper), 0, 0);
    ppl->addWidget(cboPaper_, 0, 1);
    ppl->addWidget(label(QStringLiteral("Ladica:"), paper), 1, 0);
    ppl->addWidget(cboBin_, 1, 1);
    ppl->setColumnStretch(1, 1);
    grid->addWidget(paper, 1, 0, 1, 2);

    auto* orient = new QGroupBox(QStringLiteral("Orijentacija"), this);
    auto* ol = new QHBoxLayout(orient);
    opgOrientation_ = new framework::xopgstd(orient);
    setoptions(opgOrientation_, QStringLiteral("P&ortrait"), QStringLiteral("L&andscape"));
    imgOrientation_ = new QLabel(orient);
    imgOrientation_->setObjectName(QStringLiteral("imgOrijentacija"));
    ol->addWidget(opgOrientation_);
    ol->addWidget(imgOrientation_);
    ol->addStretch(1);
    grid->addWidget(orient, 2, 0);

    auto* pages = new QGroupBox(QStringLiteral("Štampaj"), this);
    auto* sl = new QGridLayout(pages);
    opgRange_ = new framework::xopgstd(pages);
    setoptions(opgRange_, QStringLiteral("Sve"), QStringLiteral("Strane"));
    // The boxes get their starting values 1 and 9999 before their signals are connected, so
    // building the dialog does not switch the range to "Strane".
    spnFrom_ = spinner(1, LastPage, 1, pages);
    spnTo_ = spinner(1, LastPage, LastPage, pages);
    sl->addWidget(opgRange_, 0, 0, 2, 1);
    sl->addWidget(label(QStringLiteral("od:"), pages), 1, 1);
    sl->addWidget(spnFrom_, 1, 2);
    sl->addWidget(label(QStringLiteral("do:"), pages), 1, 3);
    sl->addWidget(spnTo_, 1, 4);
    grid->addWidget(pages, 2, 1);

    auto* copies = new QGroupBox(QStringLiteral("Kopije"), this);
    auto* cl = new QHBoxLayout(copies);
    // Held at one copy until setcopies widens the range to what the printer offers.
    spnCopies_ = spinner(1, 1, 1, copies);
    cl->addWidget(label(QStringLiteral("Broj kopija:"), copies));
    cl->addWidget(spnCopies_);
    cl->addStretch(1);
    grid->addWidget(copies, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    cmdRadi_ = new framework::xcmdstd(this);
    cmdRadi_->setText(QStringLiteral("Radi"));
    cmdRadi_->setDefault(true);
    cmdOdustani_ = new framework::xcmdstd(this);
    cmdOdustani_->setText(QStringLiteral("Odustani"));
    buttons->addStretch(1);
    buttons->addWidget(cmdRadi_);
    buttons->addWidget(cmdOdustani_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // This signal also fires when code changes the index, so the filling code blocks the combo's
    // signals wherever printerchanged must not run.
    connect(cboPrinter_, &QComboBox::currentIndexChanged, this, [this](int i) { printerchanged(i); });
    // idClicked comes only from a click, not from a value set in code; that is why initsect2 draws
    // the picture itself after setting the orientation.
    connect(opgOrientation_->buttons(), &QButtonGroup::idClicked, this, [this](int id) { showorientation(id == 2); });
    connect(opgRange_->buttons(), &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 2) {
            spnFrom_->setFocus(Qt::OtherFocusReason);
            spnFrom_->selectAll();
        }
    });
    // a page typed into either box asks for those pages
    for (QSpinBox* box : {spnFrom_, spnTo_})
        connect(box, &QSpinBox::valueChanged, this, [this] { opgRange_->setValue(2); });
    // The result of radi is dropped here: a failed print has already been reported by radi itself.
    cmdRadi_->setonclick([this] {
        radi();
        return true;
    });
    cmdOdustani_->setonclick([this] {
        odustani();
        return true;
    });
    showorientation(false);
    // Printing stays impossible until initsect2 has found at least one printer.
    for (QWidget* w : std::initializer_list<QWidget*>{opgRange_, spnFrom_, spnTo_, cmdRadi_})
        w->setEnabled(false);
}

// --- opening --------------------------------------------------------------------

void reportformprompt::initsect2()
{
    // Printing reads cCurSelect, so this copy replaces whatever it held, and a later change to
    // cStartSelect has no effect on the print.
    cCurSelect = cStartSelect;
    if (cReportName.trimmed().isEmpty()) {
        const QString folder = QDir(resources_).filePath(QStringLiteral("reports"));
        const QString chosen = choosefile ? choosefile(folder)
                                          : QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                                         QStringLiteral("Odaberite izvještaj"), folder,
                                                                         QStringLiteral("Izvještaji (*.xml)"));
        // A cancelled choice stops the opening before any printer is queried; open and
        // setstartmode both look at the flag.
        if (chosen.trimmed().isEmpty()) {
            ended_ = true;
            return;
        }
        cReportName = chosen;
    }
    QString name = QDir::fromNativeSeparators(cReportName.trimmed());
    if (QDir::isRelativePath(name) && !resources_.isEmpty())
        name = QDir(resources_).filePath(name);
    // With resources in /app, "reports/list.v2.xml" gives RptExt ".XML", RptPath "/app/reports/"
    // and cReportName "/app/reports/list.v2": only the part after the last dot counts as the
    // extension.
    const QFileInfo fi(name);
    RptExt = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix().toUpper();
    RptPath = QDir::toNativeSeparators(fi.absolutePath() + u'/');
    cReportName = QDir::toNativeSeparators(QDir(fi.absolutePath()).filePath(fi.completeBaseName()));
    // A name without extension is loaded as ".xml" while RptExt stays empty. "list.v2" on its own
    // has the extension ".V2", gets nothing appended and is refused by radi.
    layoutFile_ = fi.suffix().isEmpty() ? fi.absoluteFilePath() + QStringLiteral(".xml") : fi.absoluteFilePath();

    ReportEnvironment::Settings env;
    // A layout that cannot be read is not reported yet: the settings keep their defaults, the
    // dialog opens, and radi tries the load again.
    if (RptExt.isEmpty() || RptExt == u".XML") {
        layout_ = platform::ReportLayout::load(layoutFile_, &layoutError_);
        if (layout_)
            env = ReportEnvironment::read(layout_->environment());
    }

    PrnArray = PrinterChoices::offered(PrinterList::installed(), prnExclusions);
    // Must be set before fillprinters, because printersoffered reads the count rather than the
    // list.
    prnCount = int(PrnArray.size());
    fillprinters();
    const QString defaultName = defaultprinter ? defaultprinter() : QPrinterInfo::defaultPrinterName();
    const int chosen = PrinterChoices::printer(PrnArray, defaultName, env.device);
    PrinterCapabilities::Capabilities caps;
    if (chosen >= 0) {
        {
            // Without the blocker printerchanged would run here and choose paper, bin and copies
            // by its rules for keeping earlier choices, before the layout's own settings have been
            // applied.
            const QSignalBlocker quiet(cboPrinter_);
            cboPrinter_->setCurrentIndex(chosen);
        }
        lblPort_->setText(PrnArray[chosen].port);
        caps = PrinterCapabilities::of(PrnArray[chosen].name);
    }
    // With no printer chosen, caps is still default-constructed and these calls work from that.
    fillpapers(caps, PrinterChoices::paper(caps.papers, caps.currentPaper, env.paperSize));
    fillbins(caps, PrinterChoices::bin(caps.bins, caps.currentBin, env.defaultSource));
    if (printersoffered()) {
        const PrinterChoices::Copies c = PrinterChoices::copies(caps.maxCopies, env.copies);
        setcopies(c.maximum, c.enabled, c.value);
    } else {
        setcopies(1, false, 1);
    }
    const bool landscape = PrinterChoices::landscape(caps.landscape, env.orientation);
    opgOrientation_->setValue(landscape ? 2 : 1);
    showorientation(landscape);
    for (QWidget* w : std::initializer_list<QWidget*>{opgRange_, spnFrom_, spnTo_, cmdRadi_})
        w->setEnabled(printersoffered());
    // the version query stays; the network printer button has no counterpart here
    // (printers are added in CUPS), so it is not built
}

// Fills the combo in the order of PrnArray, so a row index is also an index into the list. The
// placeholder row has no entry there, which is why users of the index check printersoffered first.
// Signals are blocked, as clearing and adding rows would otherwise call printerchanged.
void reportformprompt::fillprinters()
{
    const QSignalBlocker quiet(cboPrinter_);
    cboPrinter_->clear();
    if (!printersoffered()) {
        cboPrinter_->addItem(QString::fromLatin1(NoPrinters));
        cboPrinter_->setCurrentIndex(0);
        cboPrinter_->setEnabled(false);
        return;
    }
    for (const PrinterList::Printer& p : std::as_const(PrnArray))
        cboPrinter_->addItem(p.name);
    cboPrinter_->setEnabled(true);
}

// The list is stored along with the names because the combo's row is later turned back into the
// paper number through prnPaper. An index of -1 leaves nothing selected, which radi and
// printerchanged read as number 0.
void reportformprompt::fillpapers(const PrinterCapabilities::Capabilities& caps, int index)
{
    prnPaper = caps.papers;
    cboPaper_->clear();
    for (const PrinterCapabilities::Paper& p : std::as_const(prnPaper))
        cboPaper_->addItem(p.name);
    cboPaper_->setCurrentIndex(index);
    cboPaper_->setEnabled(printersoffered());
}

// Works like fillpapers: PrnBins and the combo rows are replaced together so that a row still
// finds its bin number.
void reportformprompt::fillbins(const PrinterCapabilities::Capabilities& caps, int index)
{
    PrnBins = caps.bins;
    cboBin_->clear();
    for (const PrinterCapabilities::Bin& b : std::as_const(PrnBins))
        cboBin_->addItem(b.name);
    cboBin_->setCurrentIndex(index);
    cboBin_->setEnabled(printersoffered());
}

void reportformprompt::setcopies(int maximum, bool enabled, int value)
{
    const QSignalBlocker quiet(spnCopies_);
    // A maximum below 1 is raised to 1 to keep the range valid. The value is set afterwards and
    // clamped: 5 copies on a printer that allows 3 become 3.
    spnCopies_->setRange(1, std::max(maximum, 1));
    spnCopies_->setValue(value);
    spnCopies_->setEnabled(enabled);
}

void reportformprompt::showorientation(bool landscape)
{
    pictureLandscape_ = landscape;
    imgOrientation_->setPixmap(pagepicture(landscape));
}

// Carries the clerk's paper, bin and copies over to the newly chosen printer. Orientation and page
// range are left as they are.
void reportformprompt::printerchanged(int index)
{
    if (!printersoffered() || index < 0 || index >= PrnArray.size())
        return;
    // the window shows the new printer's offer at once, when all is done
    setUpdatesEnabled(false);
    lblPort_->setText(PrnArray[index].port);
    // The old numbers must be read before fillpapers and fillbins replace the lists they are
    // looked up in. Numbers are carried over rather than rows, since the same paper can stand in
    // another row on the new printer.
    const int paper = cboPaper_->currentIndex() >= 0 ? prnPaper.value(cboPaper_->currentIndex()).number : 0;
    const int bin = cboBin_->currentIndex() >= 0 ? PrnBins.value(cboBin_->currentIndex()).number : 0;
    const PrinterCapabilities::Capabilities caps = PrinterCapabilities::of(PrnArray[index].name);
    fillpapers(caps, PrinterChoices::keeppaper(caps.papers, paper));
    fillbins(caps, PrinterChoices::keepbin(caps.bins, bin));
    const PrinterChoices::Copies c = PrinterChoices::keepcopies(caps.maxCopies, spnCopies_->value());
    setcopies(c.maximum, c.enabled, c.value);
    setUpdatesEnabled(true);
}

// Returns true even when nothing is shown, after a cancelled file choice or a release.
bool reportformprompt::setstartmode()
{
    if (ended_ || isreleased())
        return true;
    xfrmstd::setstartmode();
    centre();
    return true;
}

void reportformprompt::centre()
{
    if (QMdiSubWindow* sw = subwindow()) {
        if (QMdiArea* area = sw->mdiArea()) {
            const QSize room = area->viewport()->size();
            // An area 1000 wide and a dialog 400 wide give x = 300. A dialog larger than the area
            // would give a negative position, so it is held at 0 and its top left corner stays in
            // view.
            sw->move(std::max(0, (room.width() - sw->width()) / 2), std::max(0, (room.height() - sw->height()) / 2));
        }
        return;
    }
    if (isWindow())
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
}

// --- the clerk's choices ------------------------------------------------------------

bool reportformprompt::radi()
{
    // Collects the choices into the public printer fields, checks the layout, writes the
    // environment and prints. False does not tell whether the dialog is still open: a refused
    // extension closes it, a failed load or print leaves it for another try.
    if (!printersoffered() || isreleased())
        return false;
    printername = PrnArray.value(cboPrinter_->currentIndex()).name;
    printerPapersize = cboPaper_->currentIndex() >= 0 ? prnPaper.value(cboPaper_->currentIndex()).number : 0;
    printerPapersource = cboBin_->currentIndex() >= 0 ? PrnBins.value(cboBin_->currentIndex()).number : 0;
    // The group's values 1 and 2 become 0 for portrait and 1 for landscape.
    printerOrientation = opgOrientation_->value() - 1;
    printercopies = spnCopies_->value();
    const bool all = opgRange_->value() != 2;

    // Another extension cannot be put right within this dialog, so it closes after the message,
    // unlike the failures below.
    if (!RptExt.isEmpty() && RptExt != u".XML") {
        tell(QString::fromLatin1(CannotPrint));
        release();
        return false;
    }
    // Second chance for a layout that could not be read at opening, so a file repaired in the
    // meantime prints without reopening the dialog.
    if (!layout_)
        layout_ = platform::ReportLayout::load(layoutFile_, &layoutError_);
    if (!layout_) {
        tell(QStringLiteral("Izvještaj nije ispisan:\n") + layoutError_);
        return false;
    }
    // Has to precede printlayout, which runs the layout with its environment as it stands. After a
    // failed print the same layout object is used again, and each attempt sets these lines anew
    // from the controls.
    layout_->setEnvironment(
        ReportEnvironment::promptlines(printerOrientation, printerPapersize, printercopies, printerPapersource));
    grafreportengine::Job job;
    job.printer = printername;
    job.copies = printercopies;
    job.startSelect = cCurSelect;
    job.forWhile = cForWhile;
    job.scope = cScope;
    // With "Sve" the numbers in the boxes are ignored, and pages 1 to 9999 are asked for.
    job.fromPage = all ? 1 : spnFrom_->value();
    job.toPage = all ? LastPage : spnTo_->value();
    QString error;
    if (!grafreportengine::printlayout(*layout_, *session_, job, output, &error)) {
        tell(QStringLiteral("Izvještaj nije ispisan:\n") + error);
        return false;
    }
    release();
    return true;
}

void reportformprompt::odustani()
{
    release();
}

void reportformprompt::tell(const QString& text) const
{
    framework::FrameworkContext::instance().sink()->messageBox(text, framework::MessageSink::IconExclamation,
                                                               QString::fromLatin1(Caption));
}

// --- window -------------------------------------------------------------------------

bool reportformprompt::queryunload(bool fromUser)
{
    // The edited flag is cleared before the base class is asked, so that changed controls do not
    // hold up the closing.
    setlupdated(false);
    return xfrmstd::queryunload(fromUser);
}

Qt::WindowFlags reportformprompt::subwindowflags() const
{
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;
}

bool reportformprompt::claimskey(const QKeyEvent* event) const
{
    // Names the same plain keys that keypress handles itself; a key added to one belongs in the
    // other too.
    return isplain(event, {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2}) || xfrmstd::claimskey(event);
}

bool reportformprompt::keypress(QKeyEvent* event)
{
    if (isplain(event, {Qt::Key_Escape})) {
        // Goes through the button rather than calling odustani directly, so the key and the mouse
        // take the same path.
        cmdOdustani_->click();
        return true;
    }
    if (isplain(event, {Qt::Key_Return, Qt::Key_Enter})) {
        // Enter on a button presses that button; anywhere else it is "Radi"
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && isAncestorOf(b))
            b->click();
        else if (cmdRadi_->isEnabled())
            cmdRadi_->click();
        // Enter is used up even when "Radi" is disabled and nothing was pressed, so it does not
        // travel on to the base class.
        return true;
    }
    // the dialog is a print of its own: F2 opens no print manager over it
    if (isplain(event, {Qt::Key_F2}))
        return true;
    return xfrmstd::keypress(event);
}

// --- properties -------------------------------------------------------------------

const framework::PropertyTable<reportformprompt>& reportformprompt::promptproperties()
{
    using P = framework::PropertyTable<reportformprompt>;
    using T = reportformprompt;
    // Built once and shared by all instances. The keys are upper case because property names
    // arrive that way. The read-only entries are results the dialog works out itself, so they can
    // be read by name but not assigned.
    static const P table{
        P::member("CREPORTNAME", &T::cReportName),
        P::member("CFORWHILE", &T::cForWhile),
        P::member("CSCOPE", &T::cScope),
        P::member("CSTARTSELECT", &T::cStartSelect),
        P::member("CCURSELECT", &T::cCurSelect),
        P::readonly("RPTEXT", &T::RptExt),
        P::readonly("RPTPATH", &T::RptPath),
        P::member("PRNEXCLUSIONS", &T::prnExclusions),
        P::readonly("PRNCOUNT", &T::prnCount),
        P::readonly("PRINTERNAME", &T::printername),
        P::readonly("PRINTERPAPERSIZE", &T::printerPapersize),
        P::readonly("PRINTERPAPERSOURCE", &T::printerPapersource),
        P::readonly("PRINTERORIENTATION", &T::printerOrientation),
        P::readonly("PRINTERCOPIES", &T::printercopies),
    };
    return table;
}

bool reportformprompt::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    // The dialog's own names are tried first; anything the table does not accept goes on to the
    // base class.
    return promptproperties().set(*this, n, v, o) || xfrmstd::settypedproperty(n, v, o);
}

std::optional<Value> reportformprompt::gettypedproperty(const QString& n) const
{
    if (auto v = promptproperties().get(*this, n))
        return v;
    return xfrmstd::gettypedproperty(n);
}

} // namespace shell
