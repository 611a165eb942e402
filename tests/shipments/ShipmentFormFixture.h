#pragma once
// A small shipment form on the program's schema: a stand-alone form with a data
// session of its own holding one zbpos_z header and one pojpos_z row (buffered)
// and the two work cursors, shown offscreen so that boxes take real key events.
// Message boxes are recorded and answered with a chosen code (7 "Ne" unless set).

#include "shipments/ShipmentWorkCursors.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/DataFunc.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QGridLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// Texts compared as std::string, so that a failure shows them as text.
#define EXPECT_TEXT(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#define ASSERT_TEXT(a, b) ASSERT_EQ(QString(a).toStdString(), QString(b).toStdString())

namespace shiptest {

using mdtest::AnsweringSink;

class ShipmentFormTest : public ::testing::Test {
protected:
    explicit ShipmentFormTest(const QStringList& extraTables = {}) : tdb(extraTables)
    {
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        form = std::make_unique<framework::xfrmstd>();
        form->setObjectName(QStringLiteral("frmship"));
        form->setWindowTitle(QStringLiteral("Pošiljka"));
        form->cdatasource = QStringLiteral("pojpos_z");
        form->useprivatesession();
        grid = new QGridLayout(form.get());
        platform::DataSession& s = session();
        EXPECT_TRUE(framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!zbpos_z"), QStringLiteral("zbpos_z")));
        EXPECT_TRUE(framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!pojpos_z"), QStringLiteral("pojpos_z")));
        EXPECT_TRUE(header().append());
        EXPECT_TRUE(shipment().append());
        EXPECT_TRUE(shipments::ShipmentWorkCursors::create(s));
    }
    ~ShipmentFormTest() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    platform::DataSession& session() { return *form->datasession(); }
    platform::Cursor& header() { return *session().cursor(u"zbpos_z"); }
    platform::Cursor& shipment() { return *session().cursor(u"pojpos_z"); }

    // Places the box under its name, bound to the source, configured from the
    // field's settings (or the ini string given).
    template <class B>
    B* add(B* box, const QString& name, const QString& source, const std::optional<QString>& ini = std::nullopt)
    {
        box->setObjectName(name);
        box->controlsource = source;
        grid->addWidget(box, grid->count(), 0);
        box->Init(ini);
        return box;
    }
    template <class W>
    W* place(W* widget)
    {
        grid->addWidget(widget, grid->count(), 0);
        return widget;
    }

    void show()
    {
        form->resize(700, 500);
        form->QWidget::show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QTest::qWaitForWindowActive(form.get(), 1000);
    }

    // The clerk clicks into the box, replaces its text with the typed one and
    // leaves it with Tab.
    static void type(QWidget* box, const QString& text)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Tab);
    }

    // A field of the only row of a table as another workstation reads it.
    QString stored(const QString& table, const QString& field)
    {
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        c.goTop();
        if (c.eof())
            return QStringLiteral("<none>");
        const platform::Value v = c.value(field);
        return v.isText() ? v.text() : s.settings().toText(v);
    }

    testsupport::TestDatabase tdb;
    AnsweringSink sink;
    std::unique_ptr<framework::xfrmstd> form;
    QGridLayout* grid = nullptr;
};

} // namespace shiptest
