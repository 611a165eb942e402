#pragma once
// The single and air shipment form sets over one fixture with a row of every kind
// and direction, each shipment with its header: a consolidated shipment received
// with two single shipments and one dispatched with one, a single shipment
// received and one dispatched, an air import and an air export, and a shipment of
// a longer kind. The form sets open through the registry as the dashboard opens
// them; message boxes are recorded and answered with a chosen code (6 "Da"
// unless set).

#include "shipments/ShipmentFormSets.h"
#include "shipments/SingleShipmentDataForm.h"
#include "shipments/SingleShipmentFormSet.h"
#include "shipments/ShipmentListForm.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "tests/masterdata/RatesFixture.h"
#include "tests/shipments/ShipmentDataFixture.h"
#include "tests/shipments/ShipmentFormFixture.h"
#include "tests/shipments/ShipmentPrintFixture.h"
#include "tests/shipments/ShipmentFormSetFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace platform {
inline void PrintTo(const Value& v, std::ostream* os)
{
    *os << (v.isText() ? '"' + v.text().toStdString() + '"' : SessionSettings::setBlock().toText(v).toStdString());
}
} // namespace platform

namespace shiptest {

struct Seeded {
    QString header;     // uq_id of its header
    QString shipment;   // uq_id of the shipment row
};

class SingleShipmentTest : public ShipmentFormSetTest<shipments::SingleShipmentFormSet> {
protected:
    SingleShipmentTest() { seed(); }

    void seed()
    {
        platform::Database& db = tdb.db();
        consolidated.header = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "ULAZ"}, {"oper_sign", 1},
                                                     {"pozicija", "ZB-1"}, {"zbirpos_id", "ZB-1"},
                                                     {"logstatcode", "010"}, {"pristiglo_posiljki", 2}});
        for (const char* mark : {"ZB-1/ 1", "ZB-1/ 2"})
            consolidatedItems << addRow(db, "pojpos_z", {{"uq_iduzbpos", consolidated.header}, {"item_id", "ZBPOS"},
                                                         {"oper_id", "ULAZ"}, {"oper_sign", 1}, {"id_pojpos", mark},
                                                         {"logstatcode", "010"}});
        dispatchedConsolidated.header = addRow(db, "zbpos_z", {{"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"},
                                                               {"oper_sign", -1}, {"pozicija", "IZ-1"}});
        dispatchedConsolidated.shipment = addRow(db, "pojpos_z", {{"uq_idizbpos", dispatchedConsolidated.header},
                                                                  {"item_id", "ZBPOS"}, {"oper_id", "IZLAZ"},
                                                                  {"oper_sign", -1}, {"id_pojpos", "IZ-1/ 1"}});
        single = own("POJPOS", "ULAZ", "uq_iduzbpos", "PJ-1", "010");
        dispatched = own("POJPOS", "IZLAZ", "uq_idizbpos", "PI-1", "");
        airImport = own("AWBPOS", "ULAZ", "uq_iduzbpos", "ALP-23-00001-I", "010");
        airExport = own("AWBPOS", "IZLAZ", "uq_idizbpos", "ALP-23-00002-E", "020");
        longer = own("POJPOSX", "ULAZ", "uq_iduzbpos", "PX-1", "");
    }

    // A single or air shipment with its own header; the shipment's mark is the position.
    Seeded own(const char* kind, const char* direction, const char* link, const char* position, const char* status)
    {
        platform::Database& db = tdb.db();
        const int sign = QLatin1StringView(direction) == QLatin1StringView("ULAZ") ? 1 : -1;
        Seeded s;
        s.header = addRow(db, "zbpos_z", {{"item_id", kind}, {"oper_id", direction}, {"oper_sign", sign},
                                          {"pozicija", position}, {"zbirpos_id", position}, {"logstatcode", status},
                                          {"datum_izrade", QDate(2024, 4, 2)}, {"prijavljeno_posiljki", 1},
                                          {"pristiglo_posiljki", 1}});
        s.shipment = addRow(db, "pojpos_z", {{link, s.header}, {"item_id", kind}, {"oper_id", direction},
                                             {"oper_sign", sign}, {"id_pojpos", position}, {"logstatcode", status},
                                             {"brutto", dec("130")}, {"brkoleta", 4}, {"sklbrutto", dec("120.5")},
                                             {"sklbrkol", 3}, {"volumen", dec("2.5")}, {"opirobe", "Tekstil"}});
        return s;
    }

    // The partner directory as the partner boxes' picker (the directory's own code
    // list where it is registered), with a few partners.
    void withPartners()
    {
        mdtest::registerPicker(R"({"form": "imenik", "table": "imenik", "caption": "Imenik",
                                   "boxes": [{"field": "skr_naziv"}, {"field": "naziv"}]})");
        platform::DataSession s(tdb.db());
        s.use(QStringLiteral("lookup"), QStringLiteral("lookup"));
        platform::Cursor& l = *s.cursor(u"lookup");
        bool there = false;
        for (l.goTop(); !l.eof(); l.skip())
            there = there || l.value(u"lookup_id").text().trimmed() == u"UVOZNIK_ID";
        if (!there)
            addRow(tdb.db(), "lookup", {{"lookup_id", "UVOZNIK_ID"}, {"formsetname", "imenik"}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "SAVA-UVOZ"}, {"naziv", "Sava uvoz d.o.o."}, {"id_otpr", "SPED-1"},
                                    {"sif_drzave", "HR"}, {"sjedpb", "10000"}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "BEZ-OTPREMNIKA"}, {"naziv", "Bez otpremnika d.o.o."}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "SPED-1"}, {"naziv", "Špediter jedan"}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "ABCDEF"}, {"naziv", "Ino špedicija GmbH"}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "MAGNA"}, {"naziv", "Magna d.d."}});
        addRow(tdb.db(), "imenik", {{"skr_naziv", "AVIO"}, {"naziv", "Avio prijevoz d.o.o."}});
    }


    // The marks of the rows a form set lists, in order; the cursor is put back.
    static QStringList listed(shipments::SingleShipmentFormSet* fs)
    {
        platform::Cursor& c = *fs->shipments();
        const qint64 at = c.recno();
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.value(u"id_pojpos").text().trimmed();
        c.goRecord(at);
        return out;
    }
    // Goes to the shipment of that mark, its header following.
    static bool standOn(shipments::SingleShipmentFormSet* fs, const QString& mark)
    {
        fs->movefirst();
        platform::Cursor& c = *fs->shipments();
        for (int i = 0; i < 100 && !c.eof(); ++i) {
            if (c.value(u"id_pojpos").text().trimmed() == mark)
                return true;
            const qint64 before = c.recno();
            fs->movenext();
            if (c.recno() == before)
                break;
        }
        return false;
    }
    static framework::DataBoundControl* box(shipments::SingleShipmentFormSet* fs, const char* name)
    {
        return dynamic_cast<framework::DataBoundControl*>(fs->dataform()->control(QString::fromLatin1(name)));
    }


    Seeded consolidated;
    QStringList consolidatedItems;
    Seeded dispatchedConsolidated;
    Seeded single;
    Seeded dispatched;
    Seeded airImport;
    Seeded airExport;
    Seeded longer;
};

} // namespace shiptest
