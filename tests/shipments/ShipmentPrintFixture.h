/*
 * Turns a print form into searchable text, so that tests can check what a layout prints without a
 * printer. applyConfigRows() must have filled the database first, because printedText() finds the
 * form in the obrasci table. The report engine then builds the document from the caller's session
 * as it stands, with its filters and current rows. The document is caught in a callback, written
 * to a temporary PDF and read back through pdftotext, which havePdfToText() lets a test ask for
 * beforehand.
 */
#pragma once
// Prints a print form of the configuration rows (data/rows) through the report
// engine over the rows a data session shows, into a PDF, and gives the PDF's text.

#include "framework/core/CtrlArray.h"
#include "platform/db/ConfigRows.h"
#include "platform/db/DataSession.h"
#include "platform/report/ReportPdfWriter.h"
#include "shell/grafreportengine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shiptest {

// A negative result of apply() means failure; it is reported as a test failure with the reason and
// also returned, so the caller may stop.
inline bool applyConfigRows(platform::Database& db)
{
    QString error;
    const bool ok = platform::ConfigRows::apply(db, QStringLiteral(SOURCE_DIR "/data/rows"), &error) >= 0;
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of the print form as the workstation's default layout prints it; empty,
// with the reason, when nothing was printed.
inline QString printedText(platform::DataSession& s, const QString& idObr, QString* error)
{
    QString dataenv;
    {
        // A session of its own, so the lookup does not move the pointers or filters of the
        // caller's session.
        platform::DataSession look(s.database());
        look.use(QStringLiteral("obrasci"), QStringLiteral("o"));
        platform::Cursor& o = *look.cursor(u"o");
        for (o.goTop(); !o.eof(); o.skip())
            if (o.value(u"id_obr").text().trimmed() == idObr)
                dataenv = o.value(u"dataenv").text();
    }
    if (dataenv.isEmpty()) {
        *error = QStringLiteral("no print form ") + idObr;
        return QString();
    }
    framework::CtrlArray p = framework::CtrlArray::make(20);
    p.fill(QStringLiteral("StartMode"), platform::Value(QStringLiteral("STEALTH")));
    p.fill(QStringLiteral("cID_Obr"), platform::Value(idObr));
    p.fill(QStringLiteral("cID_Obl"), platform::Value(QStringLiteral("ETALON1")));
    p.fill(QStringLiteral("nBrPrim"), platform::Value(1));
    p.fill(QStringLiteral("cDataEnv"), platform::Value(dataenv));
    std::optional<platform::ReportDocument> doc;
    // The callback stands in place of the printer: it copies the document out and reports success.
    auto* e = shell::grafreportengine::open(
        p, s, QStringLiteral(SOURCE_DIR "/resources"),
        [&](const platform::ReportDocument& d, const platform::ReportPrinter::Options&, bool, QString*) {
            doc = d;
            return true;
        });
    const bool ok = e->printdocument(error);
    e->release();
    // Carries out the deferred deletion now, as no event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!ok || !doc)
        return QString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(idObr + QStringLiteral(".pdf"));
    if (!platform::ReportPdfWriter::write(*doc, pdf, error))
        return QString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False after 20 seconds, and also when the program could not be started.
    if (!text.waitForFinished(20000)) {
        *error = QStringLiteral("pdftotext did not finish");
        return QString();
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace shiptest
