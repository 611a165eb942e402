#pragma once
// The master-data code lists opened through the framework, over a fresh database
// with the shipped configuration rows (lookups and their templates); message boxes
// are recorded and answered with the code the test sets.

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/lookup/CodeListFormSet.h"
#include "platform/db/ConfigRows.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QPointer>

namespace mdtest {

class CodeListTest : public ::testing::Test {
protected:
    CodeListTest()
    {
        QString err;
        EXPECT_GE(platform::ConfigRows::apply(tdb.db(), QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
        sink.answer = 6;   // yes
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
    }
    ~CodeListTest() override
    {
        for (const QPointer<framework::xfrmsetdatastd>& fs : opened)
            if (fs)
                fs->release();
        flush();
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The list opened by its form name, as the navigator opens it.
    template <class T = framework::CodeListFormSet>
    T* open(const QString& name, framework::CtrlArray* params = nullptr)
    {
        framework::xfrmsetdatastd* fs = framework::FormSetRegistry::instance().open(name, params);
        opened << fs;
        return dynamic_cast<T*>(fs);
    }

    // A field of every row, in table order, read by another session; text without
    // its padding, other values as the session writes them.
    QStringList stored(const char* table, const char* field)
    {
        platform::DataSession s(tdb.db());
        const QString t = QString::fromLatin1(table);
        s.use(t, t);
        platform::Cursor& c = *s.cursor(t);
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip()) {
            const platform::Value v = c.value(QString::fromLatin1(field));
            out << (v.isText() ? v.text().trimmed() : s.settings().toText(v));
        }
        return out;
    }

    static framework::DataBoundControl* bound(framework::CodeListFormSet* fs, const char* field)
    {
        return dynamic_cast<framework::DataBoundControl*>(fs->control(QString::fromLatin1(field)));
    }
    // The text a box shows, without its padding.
    static QString shown(framework::CodeListFormSet* fs, const char* field)
    {
        QWidget* w = fs->control(QString::fromLatin1(field));
        if (!w)
            return QStringLiteral("<none>");
        const QVariant text = w->property("text");
        if (text.isValid())
            return text.toString().trimmed();
        return w->property("plainText").toString().trimmed();
    }

    testsupport::TestDatabase tdb;
    AnsweringSink sink;
    QList<QPointer<framework::xfrmsetdatastd>> opened;
};

} // namespace mdtest
