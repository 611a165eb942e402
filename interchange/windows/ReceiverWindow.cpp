/*
 * Takes a packet through three pages: read, select, import. readFile() keeps the parsed documents
 * in packet_ and proposes their period; listDocuments() puts those that meet the selection page's
 * criteria into the documents cursor; importSelected() matches the ticked rows back to packet_ and
 * hands the full documents to PacketImport. The cursor is thus only the list with its ticks, while
 * packet_ stays the source of the data. Both pages work on the cursors of the window's own
 * session.
 */
#include "interchange/windows/ReceiverWindow.h"

#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xpgfstd.h"
#include "framework/forms/FrameworkContext.h"
#include "interchange/documents/DocumentSelection.h"
#include "interchange/packet/PacketImport.h"
#include "interchange/packet/PacketReader.h"
#include "interchange/windows/SelectionPage.h"
#include "interchange/windows/TickGrid.h"
#include "interchange/windows/WindowParts.h"
#include "interchange/windows/WindowServices.h"
#include "interchange/windows/WorkCursors.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

namespace interchange {

namespace {

QString keyOf(const QString& kind, const QString& uqId)
{
    // The separator keeps pairs apart that would otherwise join alike: "AB" with "C" and "A" with
    // "BC". Trimming lets a key from the cursor match one from the packet despite padding.
    return kind.trimmed() + u'\x1f' + uqId.trimmed();
}

} // namespace

ReceiverWindow::ReceiverWindow(QWidget* parent)
    : xfrmstm(parent),
      session_(std::make_unique<platform::DataSession>(*framework::FrameworkContext::instance().database()))
{
    setObjectName(QStringLiteral("Xfrmstm1"));
    setcaption(QStringLiteral("Prijem dokumenata"));
    setclosable(true);
    // The cursors are made before the page and the grid that are built over them in this session.
    WorkCursors::create(*session_, true);
    WorkCursors::createRecords(*session_, QStringLiteral("cinputdocdata"));

    auto* v = new QVBoxLayout(this);
    pages_ = new framework::xpgfstd(this);
    pages_->setObjectName(QStringLiteral("xpgfstd1"));
    v->addWidget(pages_);
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    auto* p3 = new QWidget;
    pages_->addTab(p1, QStringLiteral("Prijem podataka"));
    pages_->addTab(p2, QStringLiteral("Odabir dokumenata"));
    pages_->addTab(p3, QStringLiteral("Učitavanje"));

    auto* l1 = new QVBoxLayout(p1);
    auto* row = new QHBoxLayout;
    framework::xcmdstddisable* read = WindowParts::button("cmdreadfile", QStringLiteral("Učitaj datoteku"), p1);
    read->setaction([this] { return readFile(); });
    framework::xcmdstddisable* mail = WindowParts::button("cmdreceivemail", QStringLiteral("Primi E-mail"), p1);
    mail->setEnabled(false);
    mail->setToolTip(QStringLiteral("Primanje e-poštom nije omogućeno: učitajte datoteku s diska."));
    row->addWidget(read);
    row->addWidget(mail);
    row->addStretch(1);
    l1->addLayout(row);
    l1->addStretch(1);

    auto* l2 = new QVBoxLayout(p2);
    selection_ = new SelectionPage(session_.get(), false, false, p2);
    l2->addWidget(selection_);
    selection_->setPeriod(WindowServices::clock().today(), WindowServices::clock().today());
    selection_->kindsGrid()->Init();
    selection_->listButton()->setaction([this] { return listDocuments(); });

    auto* l3 = new QVBoxLayout(p3);
    documents_ = new TickGrid(session_.get(), WorkCursors::Documents, p3);
    documents_->setObjectName(QStringLiteral("Grid1"));
    documents_->Init();
    l3->addWidget(documents_, 1);
    framework::xcmdstddisable* take = WindowParts::button("cmdimport", QStringLiteral("Učitaj odabrane dokumente"), p3);
    take->setaction([this] { return importSelected(); });
    WindowParts::placeRight(l3, take);
    resize(620, 420);
}

ReceiverWindow::~ReceiverWindow()
{
    // The pages hold grids with a plain pointer to the session. Left to the QObject base they
    // would be deleted only after session_ is gone, so they go first.
    delete pages_;
}

void ReceiverWindow::tell(const QString& text, bool problem) const
{
    WindowParts::tell(caption(), text, problem);
}

bool ReceiverWindow::readFile()
{
    const auto path = WindowServices::dialogs().openFile(QStringLiteral("Učitavanje datoteke s podacima"),
                                                         QStringLiteral("Odaberite datoteku s podacima"),
                                                         QStringLiteral("Učitaj"), QStringLiteral("XML"));
    bool read = false;
    if (path) {
        QFile f(*path);
        if (!f.open(QIODevice::ReadOnly)) {
            tell(QStringLiteral("Datoteka %1 se ne može pročitati: %2").arg(*path, f.errorString()), true);
        } else {
            const platform::Database& db = session_->database();
            // The reader looks up this installation's tables by name through the callback; db is
            // captured by reference and lives as long as the session.
            const PacketReader::Result r =
                PacketReader::read(f.readAll(), [&db](const QString& t) { return db.table(t); });
            // The packet in hand and its list are replaced only when the new file has been read
            // without a fault; otherwise both stay as they were.
            if (!r.ok()) {
                tell(r.message(*path), true);
            } else {
                // a new packet: the list of the old one goes
                packet_ = r.documents;
                WorkCursors::setDocuments(*session_, {});
                documents_->refreshgrid();
                read = true;
            }
        }
    }
    // This runs after a cancelled or failed reading as well, and then sets the boxes back to the
    // period of the packet still in hand. Without two valid dates they are left alone.
    const auto [from, to] = DocumentSelection::period(packet_);
    if (from.isValid() && to.isValid())
        selection_->setPeriod(from, to);
    if (read)
        pages_->setCurrentIndex(1);
    return read;
}

bool ReceiverWindow::listDocuments()
{
    // criteria() gives nothing when the period is wrong and has told the user so itself.
    const auto c = selection_->criteria();
    if (!c)
        return false;
    // The list is replaced, not added to, so ticks set in the previous one do not carry over.
    WorkCursors::setDocuments(*session_, DocumentSelection::select(packet_, *c));
    documents_->refreshgrid();
    pages_->setCurrentIndex(2);
    return true;
}

bool ReceiverWindow::importSelected()
{
    QSet<QString> ticked;
    // The ticks live in the cursor, the documents' contents in packet_, so the keys of the ticked
    // rows are collected first and the packet is then filtered by them. The chosen documents keep
    // the packet's order.
    for (const SelectedDocument& d : WorkCursors::documents(*session_))
        if (d.selected)
            ticked.insert(keyOf(d.docTypeId, d.uqId));
    QList<PacketDocument> chosen;
    for (const PacketDocument& d : std::as_const(packet_))
        if (ticked.contains(keyOf(d.docTypeId, d.uqId)))
            chosen.append(d);
    if (chosen.isEmpty()) {
        tell(QStringLiteral("Nijedan dokument nije odabran za učitavanje."), true);
        return false;
    }
    const PacketImport::Result r = PacketImport::apply(session_->database(), chosen, &WindowServices::progress());
    // One imported document is enough for true: with three chosen and one of them not imported,
    // the message is shown as a problem and the result is still true.
    tell(r.message(), !r.notImported.isEmpty() || r.cancelled);
    return r.imported > 0;
}

} // namespace interchange
