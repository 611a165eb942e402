#pragma once
// The shipment form sets of one family (FS) on a test database with the
// configuration rows: opened through the registry as the dashboard opens them and
// released after the test; message boxes recorded and answered with `sink.answer`
// (6 "Da" unless set); the stored rows read as another workstation reads them.

#include "shipments/ShipmentFormSets.h"

#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/shipments/ShipmentRows.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace shiptest {

template <class FS>
class ShipmentFormSetTest : public ::testing::Test {
protected:
    ShipmentFormSetTest()
    {
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        sink.answer = 6;
        shipments::ShipmentFormSets::registerAll();
        applyConfigRows(tdb.db());
    }
    ~ShipmentFormSetTest() override
    {
        for (const QPointer<FS>& fs : opened)
            if (fs && !fs->isreleased())
                fs->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    FS* open(const char* name)
    {
        auto* fs = dynamic_cast<FS*>(framework::FormSetRegistry::instance().open(QString::fromLatin1(name)));
        EXPECT_NE(fs, nullptr) << name;
        opened << fs;
        return fs;
    }

    static QString field(platform::Cursor* c, const char* name) { return rowField(c, name); }
    // A field of the row of that key as another workstation reads it; "<none>" for no row.
    QString stored(const char* table, const QString& uqId, const char* name)
    {
        return storedField(tdb.db(), table, uqId, name);
    }
    // Another workstation changes a field of the row of that key and commits it.
    void changeElsewhere(const char* table, const QString& uqId, const char* name, const platform::Value& value)
    {
        commitElsewhere(tdb.db(), table, uqId, name, value);
    }
    qint64 count(const char* table) { return rowCount(tdb.db(), table); }

    testsupport::TestDatabase tdb;
    mdtest::AnsweringSink sink;
    QList<QPointer<FS>> opened;
};

} // namespace shiptest
