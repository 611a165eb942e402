#pragma once
// Writes an export file whole or not at all: the old file stays when the new one
// cannot be written.

#include <QByteArray>
#include <QString>

namespace interchange {

class OutputFile {
public:
    // Empty when the file was written; else the message naming the file and why.
    static QString write(const QString& path, const QByteArray& bytes);
};

} // namespace interchange
