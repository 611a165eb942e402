#pragma once
// The formats the export writes, in the order the list offers them, with the name
// and extension of the file each proposes.

#include <QDate>
#include <QList>
#include <QString>

namespace interchange {

struct ExportFormat {
    QString code;
    QString caption;
    QString extension;

    static const QList<ExportFormat>& all();
    // nullptr for a code that is none of them.
    static const ExportFormat* find(const QString& code);
    // The format the export starts on.
    static QString initial();
    // The file name proposed for the format in the year of the date, without extension.
    static QString proposedName(const QString& code, const QDate& today);
};

} // namespace interchange
