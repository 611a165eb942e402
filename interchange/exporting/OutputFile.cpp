/*
 * Checks the target path first, then writes through QSaveFile, which fills a temporary file and
 * puts it in the target's place on commit(). The checks form one chain, so the first obstacle
 * found becomes the reason in the message, and an empty reason at the end means success.
 */
#include "interchange/exporting/OutputFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace interchange {

QString OutputFile::write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    // the file's own marks: the user's right may still allow writing a read-only file
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QString why;
    if (info.fileName().isEmpty())
        why = QStringLiteral("nije zadano ime datoteke");
    else if (!folder.exists())
        why = QStringLiteral("mapa \"%1\" ne postoji").arg(QDir::toNativeSeparators(folder.absolutePath()));
    else if (info.isDir())
        why = QStringLiteral("to je mapa, a ne datoteka");
    else if (const QFileInfo f(folder.absolutePath()); !f.isWritable() || !(f.permissions() & anyWrite))
        why = QStringLiteral("u mapu \"%1\" ne može se pisati").arg(QDir::toNativeSeparators(folder.absolutePath()));
    else if (info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite)))
        why = QStringLiteral("datoteka je samo za čitanje");
    else {
        QSaveFile file(path);
        // With the fallback on, Qt could write straight into the target when no temporary file can
        // be made beside it, and a failure half way would cost the old content.
        file.setDirectWriteFallback(false);
        // Until commit() succeeds the target is untouched; on a failed step the temporary file is
        // discarded when `file` goes out of scope.
        if (!file.open(QIODevice::WriteOnly))
            why = QStringLiteral("datoteka se ne može stvoriti (%1)").arg(file.errorString());
        else if (file.write(bytes) != bytes.size())
            why = QStringLiteral("zapisivanje nije uspjelo (%1)").arg(file.errorString());
        else if (!file.commit())
            why = QStringLiteral("zapisivanje nije dovršeno (%1)").arg(file.errorString());
    }
    if (why.isEmpty())
        return QString();
    // The words about nothing being marked hold because DocumentExport::save() returns before the
    // marking when this message is not empty.
    return QStringLiteral("Datoteka \"%1\" nije zapisana: %2. Postojeća datoteka nije promijenjena i ništa nije označeno.")
        .arg(QDir::toNativeSeparators(path), why);
}

} // namespace interchange
