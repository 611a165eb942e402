/*
 * Takes ticked documents to a file in three steps: documents to packet records, records to bytes,
 * bytes to disk. save() asks for the path, then runs build(), write() and, when asked, the posted
 * marking, and a step that fails keeps the later ones from running. saveBuilt() starts from
 * finished records and so needs the dialog and write() alone. The internal format goes through
 * InternalPacket and the accounting formats through InvoiceReader and a PostingOutput, but both
 * end as a list of PacketRecord, which lets the writing half serve them alike.
 */
#include "interchange/exporting/DocumentExport.h"

#include "interchange/exporting/ExportFormat.h"
#include "interchange/exporting/OutputFile.h"
#include "interchange/exporting/PostedMarker.h"
#include "interchange/packet/InternalPacket.h"
#include "interchange/packet/PacketFormat.h"
#include "interchange/posting/InvoiceReader.h"
#include "interchange/posting/OrbikasPacket.h"
#include "interchange/posting/PostingConstants.h"
#include "interchange/posting/PostingOutput.h"
#include "interchange/posting/SapR3File.h"
#include "platform/db/DataSession.h"

namespace interchange {

DocumentExport::DocumentExport(platform::Database& db, const Clock& clock, FileDialogs& dialogs, Progress* progress)
    : db_(db), clock_(clock), dialogs_(dialogs), progress_(progress)
{
}

DocumentExport::Built DocumentExport::build(const QList<SelectedDocument>& documents, const QString& format)
{
    Built b;
    // InternalPacket::records() does not look at the tick, so unticked documents have to be
    // dropped before it is called.
    QList<SelectedDocument> ticked;
    for (const SelectedDocument& d : documents)
        if (d.selected)
            ticked.append(d);
    if (!ExportFormat::find(format)) {
        b.error = QStringLiteral("Nepoznat način zapisa \"%1\".").arg(format);
        return b;
    }
    if (format == PacketFormat::formatId()) {
        platform::DataSession session(db_);
        auto records = InternalPacket::records(session, ticked, progress_, &b.error, &b.cancelled);
        if (records)
            b.records = *records;
        // A cancel comes back with a text in the error as well; it is cleared here so that `error`
        // speaks of faults and `cancelled` alone tells of a cancel.
        if (b.cancelled)
            b.error.clear();
        return b;
    }

    // the accounting files: read, then built at once
    if (progress_)
        progress_->start(QStringLiteral("Priprema datoteke za knjigovodstvo"), 2);
    // Without a progress there is nothing to cancel. When step() says no, the progress is closed
    // here, because the callers return at once and never reach the finish() further down.
    auto cancelled = [&](int step) {
        if (!progress_ || progress_->step(step))
            return false;
        progress_->finish();
        b.cancelled = true;
        return true;
    };
    if (cancelled(0))
        return b;
    const auto read = InvoiceReader::read(db_, ticked, &b.error);
    if (!read) {
        if (progress_)
            progress_->finish();
        return b;
    }
    if (cancelled(1))
        return b;
    // An invoice gone from the tables does not stop the export: it is named in the notes and the
    // others are still built.
    for (const SelectedDocument& d : read->missing)
        b.notes.append(QStringLiteral("Račun %1 obrisan je nakon izdvajanja i nije zapisan.").arg(d.label()));
    PostingOutput out = format == PostingConstants::SapR3
                            ? SapR3File(read->slots).build(read->invoices)
                            : OrbikasPacket(format == PostingConstants::Orbikas11 ? OrbikasPacket::Version::V1_1
                                                                                  : OrbikasPacket::Version::V1_0,
                                            read->slots, clock_.today())
                                  .build(read->invoices);
    if (progress_)
        progress_->finish();
    b.error = out.error;
    // Records are handed over for a good output alone, so a refused one leaves its error and an
    // empty list.
    if (out.ok())
        b.records = out.records;
    return b;
}

std::optional<QByteArray> DocumentExport::bytes(const QString& format, const QList<PacketRecord>& records,
                                                QString* error)
{
    if (format == PacketFormat::formatId()) {
        platform::DataSession session(db_);
        return InternalPacket::file(session, records, error);
    }
    // For the accounting formats the turning of text into bytes belongs to PostingOutput, so the
    // records are put back into one, whether build() made them or saveBuilt() was given them.
    PostingOutput out;
    out.records = records;
    auto b = out.bytes();
    if (!b && error)
        *error = QStringLiteral("Zapis sadrži znak koji se ne može zapisati u kodnoj stranici Windows-1250.");
    return b;
}

bool DocumentExport::askFile(const QString& format, Result& r)
{
    // The format has not been checked yet when the dialog opens, so find() may give nullptr; the
    // dialog then gets an empty extension.
    const ExportFormat* f = ExportFormat::find(format);
    const auto path = dialogs_.saveFile(SavePrompt, ExportFormat::proposedName(format, clock_.today()),
                                        f ? f->extension : QString());
    r.cancelled = !path;
    r.file = path.value_or(QString());
    return bool(path);
}

DocumentExport::Result DocumentExport::save(const QList<SelectedDocument>& documents, const QString& format,
                                            bool markPosted)
{
    Result r;
    if (!askFile(format, r))
        return r;
    // The reading starts after the path is known, so a cancelled dialog costs no work on the
    // tables. The notes are copied before the outcome is looked at, which puts them ahead of a
    // refusal in the messages.
    const Built b = build(documents, format);
    r.messages += b.notes;
    if (b.cancelled) {
        r.cancelled = true;
        r.messages.append(QStringLiteral("Slanje je prekinuto; ništa nije zapisano ni označeno."));
        return r;
    }
    if (!b.ok()) {
        r.messages.append(b.error + QStringLiteral("\nNišta nije zapisano ni označeno."));
        return r;
    }
    if (!write(r.file, format, b.records, r))
        return r;
    // Marking has to come after the file is on disk, or invoices could stand as posted without a
    // file that holds them. If the marking is then refused, the file stays, `written` remains true
    // and the message gives the reason. The whole list is passed, since mark() skips unticked
    // documents itself.
    if (markPosted) {
        const PostedMarker::Result m = PostedMarker::mark(db_, documents, progress_);
        r.marked = m.marked;
        r.messages.append(m.message());
    }
    return r;
}

DocumentExport::Result DocumentExport::saveBuilt(const QList<PacketRecord>& records, const QString& format)
{
    Result r;
    if (askFile(format, r))
        write(r.file, format, records, r);
    return r;
}

bool DocumentExport::write(const QString& path, const QString& format, const QList<PacketRecord>& records, Result& r)
{
    // The bytes are complete before the path is touched, so a character that cannot be encoded
    // leaves an existing file alone. `why` takes the message of whichever step failed.
    QString why;
    const auto data = bytes(format, records, &why);
    if (data)
        why = OutputFile::write(path, *data);
    if (!why.isEmpty())
        r.messages.append(why);
    r.written = why.isEmpty();
    return r.written;
}

} // namespace interchange
