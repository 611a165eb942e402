#pragma once
// The tests of a header/items form set of this layer through the framework's calls:
// the form set opened by its registered name on a fresh database with a message
// sink that answers, and what a test reads of it: the forms on view, the data
// sources' modes, the boxes as typed into, the current rows, what the database
// holds and what its print forms print.

#include "framework/binding/xtxtbase.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "platform/report/ReportPdfWriter.h"
#include "shell/grafreportengine.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace mdtest {

template <class FormSet>
class ItemsFormSetTest : public ::testing::Test {
protected:
    explicit ItemsFormSetTest(const char* name) : name_(QString::fromLatin1(name))
    {
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
    }
    ~ItemsFormSetTest() override
    {
        if (fs && !fs->isreleased())
            fs->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    FormSet* open()
    {
        fs = qobject_cast<FormSet*>(framework::FormSetRegistry::instance().open(name_));
        EXPECT_NE(fs, nullptr) << "registered under the dashboard's form name";
        return fs;
    }

    framework::xfrmstd* browse() const { return fs->frmBrowse(); }
    framework::xfrmstd* data() const { return fs->frmData(); }
    // Which of the four forms are shown, in their order.
    QStringList shown() const
    {
        QStringList out;
        for (framework::xfrmstd* f : fs->forms())
            if (f->visible())
                out << f->objectName();
        return out;
    }
    int mode(const char* alias) const
    {
        return int(fs->getdatasourceprop(QString::fromLatin1(alias), QStringLiteral("NDATAMANMODE")).number().toInt64());
    }
    bool navigates(const char* alias) const
    {
        return fs->getdatasourceprop(QString::fromLatin1(alias), QStringLiteral("LCANNAVIGATE")).logical();
    }
    framework::xtxtbase* box(const char* alias, const char* field) const
    {
        return qobject_cast<framework::xtxtbase*>(fs->control(QString::fromLatin1(alias), QString::fromLatin1(field)));
    }
    // Typed into a box and left, as a clerk does.
    void type(const char* alias, const char* field, const QString& text) const
    {
        framework::xtxtbase* b = box(alias, field);
        ASSERT_NE(b, nullptr) << field;
        b->typetext(text);
        b->valid();
    }
    platform::Cursor& cursor(const char* alias) const { return *fs->datasession()->cursor(QString::fromLatin1(alias)); }
    QString current(const char* alias, const char* field) const
    {
        return cursor(alias).value(QString::fromLatin1(field)).text().trimmed();
    }
    // What the database holds: the values of a field over the rows of a table.
    QStringList stored(const char* table, const char* field, const char* where = nullptr, const QString& is = {}) const
    {
        platform::DataSession s(tdb.db());
        const QString t = QString::fromLatin1(table);
        s.use(t, t);
        platform::Cursor& c = *s.cursor(t);
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            if (!where || c.value(QString::fromLatin1(where)).text().trimmed() == is)
                out << s.settings().toText(c.value(QString::fromLatin1(field))).trimmed();
        return out;
    }

    // A print form of the form set run as the print manager runs it (the shipped
    // print form and layout, the form set's data session): the texts of its pages;
    // `pdfSize` gets the size of the PDF written from it. Empty when it printed nothing.
    QStringList print(const char* idObr, qint64* pdfSize = nullptr) const
    {
        const QString id = QString::fromLatin1(idObr);
        const QString dataenv = stored("obrasci", "dataenv", "id_obr", id).value(0);
        EXPECT_FALSE(dataenv.isEmpty()) << "the print form is shipped";
        framework::CtrlArray p = framework::CtrlArray::make(20);
        p.fill(QStringLiteral("StartMode"), platform::Value(QStringLiteral("STEALTH")));
        p.fill(QStringLiteral("cID_Obr"), platform::Value(id));
        p.fill(QStringLiteral("cID_Obl"), platform::Value(QStringLiteral("ETALON1")));
        p.fill(QStringLiteral("cID_Prn"), platform::Value(QStringLiteral("Laser")));
        p.fill(QStringLiteral("cDataEnv"), platform::Value(dataenv));
        p.fill(QStringLiteral("cStartSelect"), platform::Value(fs->cdatasource));
        std::optional<platform::ReportDocument> doc;
        auto* engine = shell::grafreportengine::open(
            p, *fs->datasession(), QStringLiteral(SOURCE_DIR "/resources"),
            [&doc](const platform::ReportDocument& d, const platform::ReportPrinter::Options&, bool, QString*) {
                doc = d;
                return true;
            });
        QString error;
        const bool printed = engine->printdocument(&error);
        engine->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(printed) << error.toStdString();
        QStringList texts;
        if (!printed || !doc)
            return texts;
        for (const platform::ReportPage& pg : doc->pages)
            for (const platform::ReportOp& op : pg.ops)
                if (!op.text.trimmed().isEmpty())
                    texts << op.text.trimmed();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(id + QStringLiteral(".pdf"));
        EXPECT_TRUE(platform::ReportPdfWriter::write(*doc, pdf, &error)) << error.toStdString();
        if (pdfSize)
            *pdfSize = QFileInfo(pdf).size();
        return texts;
    }

    mutable testsupport::TestDatabase tdb;
    AnsweringSink sink;
    QPointer<FormSet> fs;

private:
    QString name_;
};

} // namespace mdtest
