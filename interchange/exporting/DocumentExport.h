#pragma once
// "Snimi na disk" of the export: the file proposed and asked for, the packet of the
// ticked documents built in the chosen format, the file written whole, and the
// invoices marked posted when asked. A cancel (of the dialog or of the progress)
// writes and marks nothing; so does a packet refused or a file not written.

#include "interchange/Clock.h"
#include "interchange/FileDialogs.h"
#include "interchange/Progress.h"
#include "interchange/documents/SelectedDocument.h"
#include "interchange/posting/PacketRecord.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace interchange {

class DocumentExport {
public:
    static inline const QString SavePrompt = QStringLiteral("Snimi datoteku s podacima");

    DocumentExport(platform::Database& db, const Clock& clock, FileDialogs& dialogs, Progress* progress = nullptr);

    // The records of a format (the packet cursor's rows), or why there are none.
    struct Built {
        QList<PacketRecord> records;
        QString error;
        QStringList notes;      // documents left out, named
        bool cancelled = false;
        bool ok() const { return error.isEmpty() && !cancelled; }
    };
    struct Result {
        bool written = false;
        bool cancelled = false;
        QString file;
        int marked = 0;
        QStringList messages;   // for the clerk, in order
    };

    // The ticked documents' records in the format.
    Built build(const QList<SelectedDocument>& documents, const QString& format);
    // The file of the records.
    std::optional<QByteArray> bytes(const QString& format, const QList<PacketRecord>& records, QString* error);

    Result save(const QList<SelectedDocument>& documents, const QString& format, bool markPosted);
    // Records built before, written as they are into a file the dialog gives; nothing
    // is marked (the older export).
    Result saveBuilt(const QList<PacketRecord>& records, const QString& format);

private:
    // The file the clerk chose into the result; false when the dialog was cancelled.
    bool askFile(const QString& format, Result& r);
    // The records' file written; false, with the message in the result, when it was not.
    bool write(const QString& path, const QString& format, const QList<PacketRecord>& records, Result& r);

    platform::Database& db_;
    const Clock& clock_;
    FileDialogs& dialogs_;
    Progress* progress_;
};

} // namespace interchange
