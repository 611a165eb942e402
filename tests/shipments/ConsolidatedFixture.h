#pragma once
// The consolidated form sets over a small fixture: a received header "ZB-1" with
// two single shipments (stored totals 100.00 kg and 4 packages, the same in the
// warehouse, count 2), a second received header "ZB-2" with one, and a dispatched header
// "IZ-1" with none. The form sets open through the registry as the dashboard opens
// them; message boxes are recorded and answered with `sink.answer` (6 "Da").

#include "shipments/ConsolidatedFormSet.h"
#include "shipments/ShipmentFormSets.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/shipments/ShipmentFormFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/shipments/ShipmentFormSetFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace shiptest {

class ConsolidatedTest : public ShipmentFormSetTest<shipments::ConsolidatedFormSet> {
protected:
    ConsolidatedTest()
    {
        platform::Database& db = tdb.db();
        received = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"oper_sign", 1},
                                          {"pozicija", "ZB-1"}, {"zbirpos_id", "ZB-1"}, {"logstatcode", "010"},
                                          {"pristiglo_posiljki", 2}, {"pristiglo_brutto", dec("100")},
                                          {"pristiglo_koleta", 4}, {"sklbrutto", dec("100")}, {"sklbrkol", 4},
                                          {"ci_prijave_id", "CI-PR"}, {"ci_pr_kontbr", "12345"}});
        receivedItems << item("uq_iduzbpos", received, "ZB-1/ 1", "60", 3, "ULAZ")
                      << item("uq_iduzbpos", received, "ZB-1/ 2", "40", 1, "ULAZ");
        other = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"oper_sign", 1},
                                       {"pozicija", "ZB-2"}, {"zbirpos_id", "ZB-2"}, {"pristiglo_posiljki", 1}});
        otherItem = item("uq_iduzbpos", other, "ZB-2/ 1", "7", 1, "ULAZ");
        dispatched = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"}, {"oper_sign", -1},
                                            {"pozicija", "IZ-1"}, {"zbirpos_id", "IZ-1"}});
    }
    QString item(const char* link, const QString& header, const char* mark, const char* brutto, int packages,
                 const char* direction)
    {
        return addRow(tdb.db(), "pojpos_z",
                      {{link, header}, {"item_id", "ZBPOS"}, {"oper_id", direction},
                       {"oper_sign", QLatin1StringView(direction) == QLatin1StringView("ULAZ") ? 1 : -1},
                       {"id_pojpos", mark}, {"logstatcode", "010"}, {"brutto", dec(brutto)},
                       {"brkoleta", packages}, {"sklbrutto", dec(brutto)}, {"sklbrkol", packages}});
    }

    // Moves the header list to the header of that position.
    static bool standOn(shipments::ConsolidatedFormSet* fs, const char* position)
    {
        fs->movefirst();
        platform::Cursor& c = *fs->header();
        for (int i = 0; i < 50 && !c.eof(); ++i) {
            if (c.value(u"pozicija").text().trimmed() == QLatin1StringView(position))
                return true;
            const qint64 before = c.recno();
            fs->movenext();
            if (c.recno() == before)
                break;
        }
        return false;
    }
    // The header form's "Pošiljke" on the header of that position.
    static void posiljke(shipments::ConsolidatedFormSet* fs, const char* position)
    {
        ASSERT_TRUE(standOn(fs, position));
        fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
        fs->frmData()->exectask(QStringLiteral("POSILJKE"));
    }
    static framework::DataBoundControl* box(shipments::ConsolidatedFormSet* fs, const QString& alias,
                                            const char* name)
    {
        return dynamic_cast<framework::DataBoundControl*>(fs->box(alias, QString::fromLatin1(name)));
    }
    static framework::DataBoundControl* itembox(shipments::ConsolidatedFormSet* fs, const char* name)
    {
        return box(fs, shipments::ConsolidatedFormSet::Items, name);
    }
    // The header's stored totals: arrived gross, packages, warehouse gross, packages, count.
    QStringList totals(const QString& header)
    {
        QStringList out;
        for (const char* f : {"pristiglo_brutto", "pristiglo_koleta", "sklbrutto", "sklbrkol", "pristiglo_posiljki"})
            out << stored("zbpos_z", header, f);
        return out;
    }

    QString received;
    QStringList receivedItems;
    QString other;
    QString otherItem;
    QString dispatched;
};

} // namespace shiptest
