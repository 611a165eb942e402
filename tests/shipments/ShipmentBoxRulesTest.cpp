// The box rules shared by the single, air and consolidated forms: position to
// mark, foreign forwarder to position (its width a parameter), the partners' NAD
// texts, the importer with or without its forwarder, and the copy of a picked
// shipment into a dispatch; as tables of the pure steps and as chains of boxes
// typed with real keys on a small form, the partners picked from the directory.

#include "tests/shipments/ShipmentFormFixture.h"

#include "shipments/ChargeLineGrid.h"
#include "shipments/ForeignForwarderBox.h"
#include "shipments/FormBoxes.h"
#include "shipments/GoodsValueGrid.h"
#include "shipments/ImporterBox.h"
#include "shipments/PartnerBox.h"
#include "shipments/PickedShipmentBox.h"
#include "shipments/PickedShipmentCopy.h"
#include "shipments/PositionBox.h"
#include "shipments/SchemeBox.h"
#include "shipments/ShipmentBoxRules.h"

#include "framework/binding/xedtstd.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/lookup/xfrmsetdatalookup.h"

using framework::ValueArray;
using framework::xtxtbase;
using platform::Decimal;
using platform::Value;
using namespace shipments;

namespace shiptest {
namespace {

// A picker over a table of the schema, ordered by the tag of its key.
class TablePicker : public framework::xfrmsetdatalookup {
public:
    // The table name doubles as the alias, so load, unload and the picker's data source all mean
    // the same cursor.
    TablePicker(QString table, QString tag) : table_(std::move(table)), tag_(std::move(tag))
    {
        cdatasource = table_;
        caption = table_;
    }

protected:
    // The order can be set only once the table is open, and going to the top after that lands on
    // the first key of that order. Returns false, with nothing opened, when the table is not
    // available.
    bool load() override
    {
        if (!framework::DataFunc::DBOpenAlias(*datasession(), QStringLiteral("data!") + table_, table_))
            return false;
        datasession()->cursor(table_)->setOrder(tag_);
        datasession()->cursor(table_)->goTop();
        return true;
    }
    void unload() override { framework::DataFunc::DBCloseAlias(*datasession(), table_); }

private:
    QString table_;
    QString tag_;
};

using Fields = QList<std::pair<const char*, Value>>;

// Adds partners to the directory and two pickers to the registry, so that a key typed into a box
// is looked up as on the full forms. Boxes are made from their rule names, and each test puts
// together only the chain it needs.
class ShipmentBoxRulesTest : public ShipmentFormTest {
protected:
    ShipmentBoxRulesTest()
    {
        // The registry is shared by the whole process; what is added here has to be removed again
        // in the destructor, or the pickers would still be there for later tests.
        framework::FormSetRegistry& r = framework::FormSetRegistry::instance();
        r.add(QStringLiteral("testimenik"), [] { return new TablePicker(QStringLiteral("imenik"), QStringLiteral("skr_naziv")); });
        r.add(QStringLiteral("testposiljke"), [] { return new TablePicker(QStringLiteral("pojpos_z"), QStringLiteral("id_pojpos")); });
        // These rows tie a lookup's id to the form set that serves it: partners go to the
        // directory picker, shipments to the picker over pojpos_z.
        addRow("lookup", {{"lookup_id", Value("UVOZNIK_ID")}, {"formsetname", Value("testimenik")}});
        addRow("lookup", {{"lookup_id", Value("POJPOS_ID")}, {"formsetname", Value("testposiljke")}});
        // The importer with a default forwarder, SPED-1; the next one has none. The importer rule
        // behaves differently for the two.
        addRow("imenik", {{"skr_naziv", Value("SAVA-UVOZ")}, {"naziv", Value("Sava uvoz d.o.o.")}, {"id_otpr", Value("SPED-1")}});
        addRow("imenik", {{"skr_naziv", Value("BEZ-OTPREMNIKA")}, {"naziv", Value("Bez otpremnika")}});
        addRow("imenik", {{"skr_naziv", Value("SPED-1")}, {"naziv", Value("Špediter jedan")}});
        addRow("imenik", {{"skr_naziv", Value("ABCDEF")}, {"naziv", Value("Ino špedicija")}});
        addRow("imenik", {{"skr_naziv", Value("MAGNA")}, {"naziv", Value("Magna")}});
    }
    // The order matters: the form goes first, then deletions still waiting in the event queue are
    // carried out, and only then are the picker factories taken out of the registry. Qt would
    // otherwise run those deletions later, after the fixture and its database are gone.
    ~ShipmentBoxRulesTest() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        framework::FormSetRegistry::instance().remove(QStringLiteral("testimenik"));
        framework::FormSetRegistry::instance().remove(QStringLiteral("testposiljke"));
    }
    // Writes through a session of its own, so the form's cursors and record pointers are not
    // disturbed. The values are buffered and reach the table with the commit. A failed assertion
    // in here leaves only this helper and not the calling test.
    void addRow(const char* table, const Fields& fields)
    {
        platform::DataSession s(tdb.db());
        const QString t = QString::fromLatin1(table);
        ASSERT_TRUE(s.use(t, t));
        platform::Cursor& c = *s.cursor(t);
        c.setBufferMode(5);
        ASSERT_TRUE(c.append());
        for (const auto& [name, value] : fields)
            ASSERT_TRUE(c.setValue(QString::fromLatin1(name), value)) << name;
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    // Builds a box from a rule name as the box tables write it, with an optional argument in
    // brackets, then gives it its name on the form and its field.
    xtxtbase* rule(const char* ruleName, const char* name, const char* source)
    {
        xtxtbase* b = ShipmentBoxRules::make(QString::fromLatin1(ruleName), form.get());
        EXPECT_NE(b, nullptr) << ruleName;
        return add(b, QString::fromLatin1(name), QString::fromLatin1(source));
    }
    // Trims the value, which suits keys; where leading blanks or the exact text matter, the tests
    // read the field directly.
    QString text(platform::Cursor& c, const char* field) { return c.value(QString::fromLatin1(field)).text().trimmed(); }
};

} // namespace

TEST(ShipmentBoxRules, TheForwarderPrefixOfThePosition)
{
    // The first width characters of the position are replaced by the key, cut or filled with
    // blanks to that width, and the rest stays where it is. With width 4 the 1 of XYZ1234 is
    // overwritten and ABCD234 remains; with width 3 it survives as ABC1234. The result is always
    // filled to 20 characters.
    struct Case {
        const char* position;
        const char* key;
        int width;
        const char* becomes;
    };
    const Case cases[] = {
        {"XYZ1234", "ABCDEF", 4, "ABCD234"},
        {"XYZ1234", "ABCDEF", 3, "ABC1234"},
        {"ABCD234", "ABCDEF", 4, "ABCD234"},   // already the prefix: unchanged
        {"", "ABCDEF", 4, "ABCD"},             // an empty position
        {"XYZ1234", "AB", 4, "AB  234"},       // a short key and two blanks
        {"ABCD234", "", 4, "    234"},         // an emptied forwarder blanks the prefix
        {"            -I      ", "ABCDEF", 3, "ABC         -I"},
    };
    for (const Case& c : cases)
        EXPECT_TEXT(ForeignForwarderBox::positionwith(QString::fromLatin1(c.position), QString::fromLatin1(c.key), c.width),
                    QString::fromLatin1(c.becomes).leftJustified(20, u' '))
            << c.position << " " << c.key << " " << c.width;

    // the rule names of the box tables
    for (const char* known : {"CustomsBox", "CustomsBox(AIR)", "PositionBox", "ForeignForwarderBox(3)", "PartnerBox(tx_koris)",
                              "ImporterBox(NOFORWARDER)", "SchemeBox(awbpos_uv)", "PickedShipmentBox(pojpos_iz)", ""})
        EXPECT_TRUE(ShipmentBoxRules::known(QString::fromLatin1(known))) << known;
    EXPECT_FALSE(ShipmentBoxRules::known(u"NepoznatoPravilo"));
    // An unknown name gives a null pointer, so callers have to check for it.
    EXPECT_EQ(ShipmentBoxRules::make(u"NepoznatoPravilo"), nullptr);
    // Made without a parent here, so the test has to own the box itself.
    std::unique_ptr<xtxtbase> b(ShipmentBoxRules::make(u"ForeignForwarderBox(3)"));
    ASSERT_NE(dynamic_cast<ForeignForwarderBox*>(b.get()), nullptr);
    // The number in brackets ends up as the width of the prefix.
    EXPECT_EQ(static_cast<ForeignForwarderBox*>(b.get())->nwidth, 3);
    std::unique_ptr<xtxtbase> i(ShipmentBoxRules::make(u"ImporterBox(NOFORWARDER)"));
    EXPECT_FALSE(static_cast<ImporterBox*>(i.get())->ltakeforwarder);
}

TEST(ShipmentBoxRules, ThePickedShipmentCopies)
{
    // The first row holds the column names, the second the values of the picked shipment. UQ_ID is
    // there to show that a column without a target box is passed over.
    const ValueArray picked = ValueArray::fromRows(
        {{Value("UQ_ID"), Value("ID_KORIS"), Value("ID_UVOZ"), Value("BRUTTO"), Value("SKLBRUTTO"), Value("FAKVRIPOS"),
          Value("ID_SCHOBR"), Value("OBR_KG")},
         {Value("X1"), Value("MAGNA"), Value("SAVA-UVOZ"), Value(130), Value(120), Value("m"), Value("S1"), Value(5)}});
    QStringList single;
    // The order of the copies is checked as well: each box runs its own rule when it is filled, so
    // a later copy can overwrite what an earlier one set off.
    for (const auto& c : PickedShipmentCopy::copies(PickedShipmentCopy::table(u"ipojpos_z"), picked))
        single << c.box + u'=' + (c.value.isText() ? c.value.text() : QString::number(c.value.number().toDouble()));
    // The 130 of BRUTTO appears nowhere, since the gross box is filled from SKLBRUTTO.
    EXPECT_EQ(single.join(u' ').toStdString(),
              "ID_KORISNIK1=MAGNA ID_UVOZNIK1=SAVA-UVOZ sklbrutto1=120 BRUTTO1=120 fakvripos=m SCHEMA_OBR1=S1 OBR_KG1=5")
        << "in the set's column order, the warehouse weight into both boxes";
    QStringList air;
    for (const auto& c : PickedShipmentCopy::copies(PickedShipmentCopy::table(u"awbpos_iz"), picked))
        air << c.box;
    // The air table leaves out OBR_KG along with both weights.
    EXPECT_EQ(air.join(u' ').toStdString(), "ID_KORISNIK1 ID_UVOZNIK1 fakvripos SCHEMA_OBR1") << "no weights or measures";
    // Two rows of one empty column: an empty column name matches no copy, so the result is empty
    // and nothing fails.
    ValueArray empty(2, 1);
    empty.set(0, 0, Value(QString()));
    empty.set(1, 0, Value(QString()));
    EXPECT_TRUE(PickedShipmentCopy::copies(PickedShipmentCopy::singleDispatch(), empty).isEmpty());
    EXPECT_TRUE(PickedShipmentCopy::table(u"pojpos_ul").empty()) << "a received shipment copies nothing";
}

TEST_F(ShipmentBoxRulesTest, ForeignForwarderToPositionToMark)
{
    struct Case {
        const char* rule;
        const char* becomes;
    };
    // The same chain is run with the default width of 4 and with 3.
    for (const Case& c : {Case{"ForeignForwarderBox", "ABCD234"}, Case{"ForeignForwarderBox(3)", "ABC1234"}}) {
        SCOPED_TRACE(c.rule);
        // Each pass starts on a new form with a private session, so no value or box of the first
        // rule reaches the second. The tables therefore have to be opened and the two rows
        // appended again.
        form = std::make_unique<framework::xfrmstd>();
        form->useprivatesession();
        // The helpers place controls in this layout, which must belong to the new form and not to
        // the one just destroyed.
        grid = new QGridLayout(form.get());
        ASSERT_TRUE(framework::DataFunc::DBOpenAlias(session(), QStringLiteral("data!zbpos_z"), QStringLiteral("zbpos_z")));
        ASSERT_TRUE(framework::DataFunc::DBOpenAlias(session(), QStringLiteral("data!pojpos_z"), QStringLiteral("pojpos_z")));
        ASSERT_TRUE(header().append());
        ASSERT_TRUE(shipment().append());
        xtxtbase* mark = add(new xtxtbase(form.get()), QStringLiteral("OZNDOK1"), QStringLiteral("pojpos_z.id_pojpos"));
        // The middle of the chain: the forwarder's rule rewrites the position, and the position's
        // rule then carries it on into the mark.
        xtxtbase* position = rule("PositionBox", "POZICIJA1", "zbpos_z.pozicija");
        xtxtbase* forwarder = rule(c.rule, "INOSPED_ID1", "zbpos_z.inosped_id");
        show();

        type(position, QStringLiteral("XYZ1234"));
        EXPECT_TEXT(text(shipment(), "id_pojpos"), QStringLiteral("XYZ1234"));
        // a mark longer than the position is not the position: compared exactly
        type(mark, QStringLiteral("XYZ12345"));
        // The same position is typed again while the mark merely begins with it; a comparison of
        // beginnings would take them as equal and leave XYZ12345 in place.
        type(position, QStringLiteral("XYZ1234"));
        EXPECT_TEXT(text(shipment(), "id_pojpos"), QStringLiteral("XYZ1234"));

        type(forwarder, QStringLiteral("ABCDEF"));
        // Only the forwarder was typed. The position and the mark must both change without the
        // user visiting their boxes.
        EXPECT_TEXT(text(header(), "pozicija"), QString::fromLatin1(c.becomes));
        EXPECT_TEXT(text(shipment(), "id_pojpos"), QString::fromLatin1(c.becomes)) << "the mark follows the position";
        EXPECT_TEXT(position->text(), QString::fromLatin1(c.becomes)) << "the box shows it";
        // The NAD text begins with the key the partner was found by.
        EXPECT_TRUE(header().value(u"inosped_tx").text().startsWith(QStringLiteral("SKR_NAZIV=ABCDEF\r")));
        // emptied: the prefix blanked, the NAD text of the empty set
        type(forwarder, QString());
        // Read without trimming, because the blanks in front are the result: the prefix is blanked
        // in place and the digits do not move left.
        EXPECT_TEXT(header().value(u"pozicija").text(), (QString(c.rule).endsWith(u"(3)") ? QStringLiteral("   1234")
                                                                                           : QStringLiteral("    234"))
                                                            .leftJustified(20, u' '));
        // An emptied key does not keep the old text and does not clear the field either; a lone
        // equals sign is written.
        EXPECT_TEXT(header().value(u"inosped_tx").text(), QStringLiteral("="));
        EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();
    }
}

TEST_F(ShipmentBoxRulesTest, ImporterConsigneeForwarderAndTheirNadTexts)
{
    // The importer box drives the other two: it puts its own key into the consignee and its
    // default forwarder into the forwarder, and those boxes then look up their partners
    // themselves.
    xtxtbase* importer = rule("ImporterBox", "ID_UVOZNIK1", "pojpos_z.id_uvoz");
    rule("PartnerBox(tx_koris)", "ID_KORISNIK1", "pojpos_z.id_koris");
    xtxtbase* forwarder = rule("PartnerBox(tx_otpr)", "ID_OTPREMNIK1", "pojpos_z.id_otpr");
    show();

    // The only key typed so far; everything checked up to the next entry follows from it.
    type(importer, QStringLiteral("SAVA-UVOZ"));
    EXPECT_TEXT(text(shipment(), "id_koris"), QStringLiteral("SAVA-UVOZ"));
    EXPECT_TEXT(text(shipment(), "id_otpr"), QStringLiteral("SPED-1")) << "the importer's default forwarder";
    const QString nad = shipment().value(u"tx_uvoz").text();
    EXPECT_TRUE(nad.startsWith(QStringLiteral("SKR_NAZIV=SAVA-UVOZ\r"))) << nad.toStdString();
    EXPECT_TRUE(nad.contains(QStringLiteral("\rNAZIV=Sava uvoz d.o.o.\r"))) << "one line per field of the record";
    // Both texts come from the same partner record, so they have to be identical.
    EXPECT_TEXT(shipment().value(u"tx_koris").text(), nad) << "the consignee's own lookup wrote its text";
    EXPECT_TRUE(shipment().value(u"tx_otpr").text().startsWith(QStringLiteral("SKR_NAZIV=SPED-1\r")));

    // the consignee changed stays until an importer is accepted again
    type(rule("PartnerBox(tx_posilj)", "ID_POSILJALAC1", "pojpos_z.id_posilj"), QStringLiteral("MAGNA"));
    // Boxes are found by name through an interface that is not a widget, so the pointer is cast
    // across to QWidget first and then to the box class.
    type(qobject_cast<xtxtbase*>(dynamic_cast<QWidget*>(shipments::FormBoxes::box(form.get(), u"ID_KORISNIK1"))),
         QStringLiteral("MAGNA"));
    EXPECT_TEXT(text(shipment(), "id_koris"), QStringLiteral("MAGNA"));
    // an importer without a default forwarder empties the forwarder
    type(importer, QStringLiteral("BEZ-OTPREMNIKA"));
    // Accepting an importer overwrites the consignee each time, even one the user had changed on
    // purpose.
    EXPECT_TEXT(text(shipment(), "id_koris"), QStringLiteral("BEZ-OTPREMNIKA"));
    EXPECT_TEXT(text(shipment(), "id_otpr"), QString());
    // The forwarder's own rule ran for the empty key as well, so the text of SPED-1 is gone too.
    EXPECT_TEXT(shipment().value(u"tx_otpr").text(), QStringLiteral("="));
    // emptied: the consignee too, the forwarder as it was
    type(forwarder, QStringLiteral("SPED-1"));
    type(importer, QString());
    EXPECT_TEXT(text(shipment(), "id_koris"), QString());
    // Mind the difference: an importer without a default forwarder empties the forwarder, while an
    // emptied importer leaves it alone.
    EXPECT_TEXT(text(shipment(), "id_otpr"), QStringLiteral("SPED-1"));
    EXPECT_TEXT(shipment().value(u"tx_uvoz").text(), QStringLiteral("="));

    // without the forwarder (the dispatch forms)
    static_cast<ImporterBox*>(importer)->ltakeforwarder = false;
    type(importer, QStringLiteral("SAVA-UVOZ"));
    EXPECT_TEXT(text(shipment(), "id_koris"), QStringLiteral("SAVA-UVOZ"));
    // SPED-1 is also this importer's default, so this check alone cannot tell a kept forwarder
    // from one taken anew; the MAGNA step below can.
    EXPECT_TEXT(text(shipment(), "id_otpr"), QStringLiteral("SPED-1"));
    type(forwarder, QStringLiteral("MAGNA"));
    type(importer, QStringLiteral("BEZ-OTPREMNIKA"));
    // With the forwarder switched on, this importer would have emptied the box, as it did above.
    EXPECT_TEXT(text(shipment(), "id_otpr"), QStringLiteral("MAGNA"));
    EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();
}

TEST_F(ShipmentBoxRulesTest, ADispatchFilledFromAPickedShipment)
{
    // The picked shipment. Its gross of 130 and 4 packages differ from the warehouse figures,
    // 120,50 and 3, so the checks can tell which pair was copied. Its stored charge line has code
    // 99, which must not turn up in the dispatch.
    addRow("pojpos_z", {{"id_pojpos", Value("PRIJEM/ 1")}, {"id_uvoz", Value("SAVA-UVOZ")}, {"id_koris", Value("MAGNA")},
                        {"brutto", Value(130)}, {"brkoleta", Value(4)}, {"sklbrutto", Value(Decimal::fromMantissa(12050, 2))},
                        {"sklbrkol", Value(3)}, {"volumen", Value(9)}, {"opirobe", Value("Strojevi")},
                        {"fakvripos", Value("     1000,00/EUR/\r")}, {"id_schobr", Value("S1")},
                        {"obracun", Value("99/1,00/0/0/0/0/0/ / /.f./\r")}, {"logstatcode", Value("010")}});
    // The argument names the form set whose copy table is used, here that of the single dispatch.
    rule("PickedShipmentBox(pojpos_iz)", "OZNDOK1", "pojpos_z.id_pojpos");
    // Dispatch forms leave the forwarder alone, and this form has no forwarder box.
    rule("ImporterBox(NOFORWARDER)", "ID_UVOZNIK1", "pojpos_z.id_uvoz");
    rule("PartnerBox(tx_koris)", "ID_KORISNIK1", "pojpos_z.id_koris");
    add(new xtxtbase(form.get()), QStringLiteral("BRUTTO1"), QStringLiteral("pojpos_z.brutto"));
    add(new xtxtbase(form.get()), QStringLiteral("sklbrutto1"), QStringLiteral("pojpos_z.sklbrutto"));
    add(new xtxtbase(form.get()), QStringLiteral("BROJKOLETA1"), QStringLiteral("pojpos_z.brkoleta"));
    add(new xtxtbase(form.get()), QStringLiteral("sklbrkol1"), QStringLiteral("pojpos_z.sklbrkol"));
    add(new xtxtbase(form.get()), QStringLiteral("volumen1"), QStringLiteral("pojpos_z.volumen"));
    add(new framework::xedtstd(form.get()), QStringLiteral("OPISROBE1"), QStringLiteral("pojpos_z.opirobe"));
    auto* scheme = static_cast<SchemeBox*>(rule("SchemeBox(pojpos_iz)", "SCHEMA_OBR1", "pojpos_z.id_schobr"));
    QList<QString> priced;
    // Stands in for the pricing. It notes the mark, the first party's key and the gross at the
    // moment of the call, which shows what had been copied before the scheme was filled, and
    // returns one line with service 6.
    scheme->applier = [&](const QString& mark, ChargeSchemeApplication::Input in) {
        priced << mark + u' ' + in.parties.value(0).key + u' ' + session().settings().toText(Value(in.measures.brutto));
        ChargeSchemeApplication::Result r;
        ChargeLine l;
        l.sifra = QStringLiteral("6");
        l.iznbp = Decimal(100);
        l.iznfix = true;
        r.lines = {l};
        return r;
    };
    auto* goods = place(new GoodsValueGrid(form.get()));
    auto* charges = place(new ChargeLineGrid(form.get()));
    // The grids are initialised before their memos are read, and both steps are done before the
    // form is shown.
    goods->Init();
    charges->Init();
    goods->readmemodata();
    charges->readmemodata();
    show();
    // The picked shipment has a volume of 9; a 7 that survives proves that the volume is not
    // copied.
    type(dynamic_cast<QWidget*>(FormBoxes::box(form.get(), u"volumen1")), QStringLiteral("7"));

    // One typed mark starts the whole chain: the shipment is looked up, its values are put into
    // the boxes in column order, and each box runs its own rule.
    type(dynamic_cast<QWidget*>(FormBoxes::box(form.get(), u"OZNDOK1")), QStringLiteral("PRIJEM/ 1"));
    EXPECT_TEXT(text(shipment(), "id_pojpos"), QStringLiteral("PRIJEM/ 1"));
    EXPECT_TEXT(text(shipment(), "id_uvoz"), QStringLiteral("SAVA-UVOZ"));
    // Filling the importer first makes SAVA-UVOZ the consignee; the picked MAGNA then replaces it.
    // In the opposite order MAGNA would be lost.
    EXPECT_TEXT(text(shipment(), "id_koris"), QStringLiteral("MAGNA")) << "ID_KORIS comes after ID_UVOZ: the picked consignee";
    EXPECT_TRUE(shipment().value(u"tx_koris").text().startsWith(QStringLiteral("SKR_NAZIV=MAGNA\r")));
    EXPECT_EQ(shipment().value(u"brutto").number(), Decimal::fromMantissa(12050, 2)) << "the warehouse weight";
    EXPECT_EQ(shipment().value(u"sklbrutto").number(), Decimal::fromMantissa(12050, 2));
    EXPECT_EQ(shipment().value(u"brkoleta").number(), Decimal(3));
    EXPECT_EQ(shipment().value(u"sklbrkol").number(), Decimal(3));
    EXPECT_EQ(shipment().value(u"volumen").number(), Decimal(7)) << "not copied";
    EXPECT_TEXT(shipment().value(u"opirobe").text(), QStringLiteral("Strojevi"));
    EXPECT_TEXT(text(shipment(), "id_schobr"), QStringLiteral("S1"));
    // A single pricing, with the importer and the warehouse weight already in place. Had the
    // scheme been filled earlier, the key or the 120,50 would be missing.
    ASSERT_EQ(priced, QList<QString>{QStringLiteral("S1 SAVA-UVOZ 120,50")}) << "priced with the values copied before";
    EXPECT_TEXT(charges->gridmodel()->data(charges->gridmodel()->index(0, 0)).toString().trimmed(), QStringLiteral("6"))
        << "the lines rebuilt from the scheme, not copied";
    // The goods rows do come from the picked memo, unlike the charge lines.
    EXPECT_TEXT(goods->gridmodel()->data(goods->gridmodel()->index(0, 1)).toString().trimmed(), QStringLiteral("EUR"));
    // Values filled in by the copy count as changes, just like typed ones.
    EXPECT_TRUE(form->lupdated());

    // a mark no shipment has copies nothing and keeps what was copied
    type(dynamic_cast<QWidget*>(FormBoxes::box(form.get(), u"OZNDOK1")), QStringLiteral("NEMA"));
    EXPECT_TEXT(text(shipment(), "id_uvoz"), QStringLiteral("SAVA-UVOZ"));
    // Nothing was copied into the scheme box, so no second pricing took place.
    EXPECT_EQ(priced.size(), 1);

    // the picked row is only read
    platform::DataSession other(tdb.db());
    // A session of its own reads what the table really holds, apart from anything the form has
    // buffered.
    other.use(QStringLiteral("pojpos_z"), QStringLiteral("p"));
    platform::Cursor& p = *other.cursor(u"p");
    p.goTop();
    EXPECT_TEXT(p.value(u"id_pojpos").text().trimmed(), QStringLiteral("PRIJEM/ 1"));
    // The dispatch on the form has not been saved, so the picked shipment is still the only row.
    EXPECT_EQ(p.count(), 1);
    // The gross is still the original 130, not the 120,50 put into the dispatch.
    EXPECT_EQ(p.value(u"brutto").number(), Decimal(130));
    EXPECT_TEXT(p.value(u"logstatcode").text(), QStringLiteral("010"));
    EXPECT_TEXT(p.value(u"obracun").text(), QStringLiteral("99/1,00/0/0/0/0/0/ / /.f./\r"));
}

} // namespace shiptest
