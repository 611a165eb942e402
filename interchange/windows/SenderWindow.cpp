/*
 * Takes the clerk from a period and kinds of document to a written file. listDocuments turns the
 * choices of the first page into rows of the Documents work cursor, the grid shows and ticks them
 * there, and save reads them back for DocumentExport. Where the variant builds on prepare, prepare
 * leaves finished packet records in a second cursor and save writes those instead. The cursors of
 * the window's own session thus carry the data from step to step, and each step reads what the one
 * before it left.
 */
#include "interchange/windows/SenderWindow.h"

#include "framework/binding/xchkstd.h"
#include "framework/controls/xcbostd.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xlblstd.h"
#include "framework/controls/xpgfstd.h"
#include "framework/forms/FrameworkContext.h"
#include "interchange/documents/DocumentSelection.h"
#include "interchange/exporting/DocumentExport.h"
#include "interchange/exporting/ExportFormat.h"
#include "interchange/packet/PacketFormat.h"
#include "interchange/windows/RecordsDialog.h"
#include "interchange/windows/SelectionPage.h"
#include "interchange/windows/TickGrid.h"
#include "interchange/windows/WindowParts.h"
#include "interchange/windows/WindowServices.h"
#include "interchange/windows/WorkCursors.h"
#include "platform/db/DataSession.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace interchange {

// The window keeps a reference to the variant row, not a copy, so the row must outlive the window.
SenderWindow::SenderWindow(const SenderVariant& variant, QWidget* parent)
    : xfrmstm(parent), variant_(variant),
      session_(std::make_unique<platform::DataSession>(*framework::FrameworkContext::instance().database()))
{
    setObjectName(variant.name);
    setcaption(variant.caption);
    setclosable(true);
    // The grids made below name these cursors as their record sources, so the cursors are made
    // first.
    WorkCursors::create(*session_, variant.setColumns);
    WorkCursors::createRecords(*session_, Records);

    auto* v = new QVBoxLayout(this);
    pages_ = new framework::xpgfstd(this);
    pages_->setObjectName(QStringLiteral("xpgfstd1"));
    v->addWidget(pages_);
    // Pages are later fetched by position, so the order of the captions matters, and a row needs
    // at least the three that page(0) to page(2) ask for.
    for (const QString& caption : variant.pages)
        pages_->addTab(new QWidget, caption);

    // "Odabir"
    auto* p1 = new QVBoxLayout(page(0));
    selection_ = new SelectionPage(session_.get(), variant.postedFilter, !variant.setColumns, page(0));
    p1->addWidget(selection_);
    // The period starts as the single day the clock gives, which may be a clock set through
    // WindowServices.
    selection_->setPeriod(WindowServices::clock().today(), WindowServices::clock().today());
    selection_->kindsGrid()->Init();
    selection_->listButton()->setaction([this] { return listDocuments(); });

    // "Dokumenti"
    auto* p2 = new QVBoxLayout(page(1));
    documents_ = new TickGrid(session_.get(), WorkCursors::Documents, page(1));
    documents_->setObjectName(QStringLiteral("Grid1"));
    // TickGrid::setgrid reads the editable flag when it opens or closes columns, so the flag and
    // the omitted field are settled before Init.
    documents_->seteditable(!variant.setColumns);
    // Only the view loses the key: the cursor keeps uq_id, and WorkCursors::documents still reads
    // it by field number.
    if (variant.setColumns)
        documents_->omittedfields << QStringLiteral("uq_id");
    documents_->Init();
    p2->addWidget(documents_, 1);
    framework::xcmdstddisable* prepare = WindowParts::button("cmdselectdoc1", QStringLiteral("Pripremi dokumente za slanje"), page(1));
    prepare->setaction([this] { return this->prepare(); });
    WindowParts::placeRight(p2, prepare);

    // "Pakiranje" (and "Slanje"), or "Pakiranje i slanje"
    auto* p3 = new QVBoxLayout(page(2));
    // Without the format list format_ and mark_ stay null; format() and save() test for that.
    if (variant.formats) {
        auto* row = new QHBoxLayout;
        auto* l = new framework::xlblstd(page(2));
        l->setText(QStringLiteral("Odaberite način zapisa podataka"));
        format_ = new framework::xcbostd(page(2));
        format_->setObjectName(QStringLiteral("packetformat"));
        format_->setEditable(false);
        // Each item carries its format code as data, and format() gives back that code, not the
        // caption shown.
        for (const ExportFormat& f : ExportFormat::all())
            format_->addItem(f.caption, f.code);
        format_->setCurrentIndex(format_->findData(ExportFormat::initial()));
        l->setBuddy(format_);
        row->addWidget(l);
        row->addWidget(format_);
        row->addStretch(1);
        p3->addLayout(row);
        mark_ = new framework::xchkstd(page(2));
        mark_->setObjectName(QStringLiteral("makeaccounted"));
        mark_->setText(QStringLiteral("Nakon snimanja označi dokumente kao proknjižene"));
        mark_->setChecked(false);
        auto* tick = new QHBoxLayout;
        tick->addWidget(mark_);
        tick->addStretch(1);
        p3->addLayout(tick);
        p3->addStretch(1);
    }
    // Four captions give the saving buttons the fourth page; with three they share the third page
    // and its layout, since a widget can have only one layout.
    QVBoxLayout* sending = p3;
    if (variant.pages.size() > 3)
        sending = new QVBoxLayout(page(3));
    framework::xcmdstddisable* save = WindowParts::button("Command1", variant.saveCaption, sending->parentWidget());
    save->setaction([this] { return this->save(); });
    // mail is not settled: the button sends nothing
    framework::xcmdstddisable* mail = WindowParts::button("Command2", QStringLiteral("Pošalji kao E-mail"), sending->parentWidget());
    mail->setEnabled(false);
    mail->setToolTip(QStringLiteral("Slanje e-poštom nije omogućeno: snimite datoteku na disk."));
    // On a page of their own the buttons are pushed to the bottom by a stretch above them; on the
    // shared page the stretch comes after them instead.
    if (sending != p3)
        sending->addStretch(1);
    WindowParts::placeRight(sending, save, mail);
    if (sending == p3)
        p3->addStretch(1);
    resize(620, 420);
}

// Members are destroyed before the QWidget base deletes its children, so without this delete
// session_ would go first and the grids would be left with a dead session.
SenderWindow::~SenderWindow()
{
    // the grids go before the session they show
    delete pages_;
}

QWidget* SenderWindow::page(int index)
{
    return pages_->widget(index);
}

QString SenderWindow::format() const
{
    // The fixed packet format stands in when the variant offers no choice.
    return format_ ? format_->currentData().toString() : PacketFormat::formatId();
}

void SenderWindow::tell(const QString& text, bool problem) const
{
    WindowParts::tell(variant_.caption, text, problem);
}

bool SenderWindow::listDocuments()
{
    // No criteria means the period was refused and the page has already told the clerk why, so
    // nothing more is said here.
    const auto c = selection_->criteria();
    if (!c)
        return false;
    QString error;
    const auto found = DocumentSelection::select(session_->database(), *c, &error);
    if (!found) {
        tell(error, true);
        return false;
    }
    // The rows found replace the old ones, and with them any ticks or typed changes. The cursor is
    // filled before the refresh, so that the grid shows the new list.
    WorkCursors::setDocuments(*session_, *found);
    documents_->refreshgrid();
    if (variant_.showDocuments)
        pages_->setCurrentIndex(1);
    return true;
}

// With buildOnPrepare false this only turns to the packing page, and the export itself waits for
// save. Otherwise it builds the packet now and leaves it in the Records cursor for save.
bool SenderWindow::prepare()
{
    if (!variant_.buildOnPrepare) {
        pages_->setCurrentIndex(2);
        return true;
    }
    // The list is a copy, so marking all its rows leaves the clerk's ticks in the cursor alone.
    // With five rows listed and two ticked, all five go to the exporter.
    QList<SelectedDocument> all = WorkCursors::documents(*session_);
    for (SelectedDocument& d : all)
        d.selected = true;   // every listed row goes, ticked or not
    DocumentExport exporter(session_->database(), WindowServices::clock(), WindowServices::dialogs(),
                            &WindowServices::progress());
    const DocumentExport::Built b = exporter.build(all, PacketFormat::formatId());
    // A cancelled build ends quietly, while a failed one shows its error. Either way the Records
    // cursor is not touched.
    if (!b.ok()) {
        if (!b.cancelled)
            tell(b.error, true);
        return false;
    }
    WorkCursors::setRecords(*session_, Records, b.records);
    // The dialog is given the session and the alias, so it works from the cursor just filled and
    // not from the list in b.
    RecordsDialog(session_.get(), Records, this).exec();
    return true;
}

bool SenderWindow::save()
{
    DocumentExport exporter(session_->database(), WindowServices::clock(), WindowServices::dialogs(),
                            &WindowServices::progress());
    // A packet built by prepare is read back from its cursor and saved in the fixed format. The
    // other route hands over all listed documents with their ticks, the chosen format and the
    // marking wish, which is false when there is no check box.
    const DocumentExport::Result r =
        variant_.buildOnPrepare
            ? exporter.saveBuilt(WorkCursors::records(*session_, Records), PacketFormat::formatId())
            : exporter.save(WorkCursors::documents(*session_), format(), mark_ && mark_->isChecked());
    // A written file is reported by name, with the exporter's messages on the lines below. With no
    // file, messages after a cancel come as information and others as a problem; if there are
    // none, no box appears.
    if (r.written) {
        QStringList lines{QStringLiteral("Podaci su zapisani u datoteku %1.").arg(r.file)};
        lines += r.messages;
        tell(lines.join(u'\n'), false);
    } else if (!r.messages.isEmpty()) {
        tell(r.messages.join(u'\n'), !r.cancelled);
    }
    return r.written;
}

} // namespace interchange
