#pragma once
// A cups-pdf queue for a real print: a cupsd of the test's own (started when none
// runs, root only) with the queue added, both gone again at the end. Only under the
// ctest label cups (SPED_CUPS_TEST); otherwise, or when the tools are missing, it
// says why the test is skipped.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace shelltest {

class CupsQueue {
public:
    explicit CupsQueue(QString name) : name_(std::move(name))
    {
        if (qEnvironmentVariableIsEmpty("SPED_CUPS_TEST")) {
            skip_ = QStringLiteral("runs only under the ctest label cups");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")}).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            skip_ = QStringLiteral("cupsd or pdfinfo is not installed");
            return;
        }
        if (geteuid() != 0) {
            skip_ = QStringLiteral("cupsd can be started only as root");
            return;
        }
        own_ = !QFile::exists(QStringLiteral("/run/cups/cups.sock"));
        if (own_) {
            cupsd_.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f")});
            if (!cupsd_.waitForStarted(5000)) {
                skip_ = QStringLiteral("cupsd did not start");
                return;
            }
            for (int i = 0; i < 50 && !QFile::exists(QStringLiteral("/run/cups/cups.sock")); ++i)
                QThread::msleep(100);
        }
        const int added = QProcess::execute(
            QStringLiteral("lpadmin"), {QStringLiteral("-p"), name_, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                        QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
        if (added != 0)
            skip_ = QStringLiteral("lpadmin could not add the cups-pdf queue");
        started_ = QDateTime::currentDateTime().addSecs(-1);
    }
    ~CupsQueue()
    {
        if (!skip_.isEmpty() && cupsd_.state() == QProcess::NotRunning)
            return;
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
        if (own_) {
            cupsd_.terminate();
            cupsd_.waitForFinished(5000);
        }
    }
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    // Why the test cannot print here; empty when the queue is ready.
    const QString& skipReason() const { return skip_; }
    const QString& name() const { return name_; }

    // The first PDF the queue wrote since it was added (waiting up to 20 s); empty
    // when none came.
    QString awaitPdf() const
    {
        const QStringList outDirs{QDir::homePath() + QStringLiteral("/PDF"),
                                  QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")};
        for (int i = 0; i < 200; ++i) {
            for (const QString& d : outDirs)
                for (const QFileInfo& f : QDir(d).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time))
                    if (f.lastModified() >= started_ && f.size() > 0) {
                        QThread::msleep(300);   // the backend may still be writing it
                        return f.absoluteFilePath();
                    }
            QThread::msleep(100);
        }
        return QString();
    }

    // What a program prints of a file (pdfinfo, pdftotext).
    static QString output(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    QString name_;
    QString skip_;
    QProcess cupsd_;
    bool own_ = false;
    QDateTime started_;
};

} // namespace shelltest
