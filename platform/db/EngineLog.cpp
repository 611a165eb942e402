#include "platform/db/EngineLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

QMutex& lock()
{
    static QMutex m;
    return m;
}

QString& path()
{
    static QString p;
    return p;
}

} // namespace

void EngineLog::setFile(const QString& file)
{
    QMutexLocker guard(&lock());
    path() = file;
}

QString EngineLog::file()
{
    QMutexLocker guard(&lock());
    return path();
}

void EngineLog::write(const QString& where, const QString& text)
{
    QMutexLocker guard(&lock());
    if (path().isEmpty())
        return;
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile f(path());
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QString entry = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + where + QStringLiteral(": ") + text.trimmed();
    entry.replace(u'\n', QStringLiteral("\n    "));
    f.write(entry.toUtf8() + '\n');
}

} // namespace platform
