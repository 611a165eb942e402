// The six customs boxes on a small header form, typed by the clerk with real keys:
// office, date and serial in any order leave control numbers that agree with
// them, on the model and on the air forms; a serial of letters is refused.

#include "tests/shipments/ShipmentFormFixture.h"

#include "shipments/CustomsBox.h"

#include <algorithm>
#include <array>
#include <functional>

using shipments::CustomsBox;
using shipments::CustomsControlNumber;
using Variant = shipments::CustomsControlNumber::Variant;

namespace shiptest {
namespace {

enum class Entry { Office, Date, Serial };

struct Event {
    const char* officeBox;
    const char* numberBox;
    const char* dateBox;
    QString office;
    QString three;
    QString serial;
    QString typedDate;
};

class CustomsBoxTest : public ShipmentFormTest {
protected:
    void build(Variant v)
    {
        for (const CustomsControlNumber::Box& b : CustomsControlNumber::boxes()) {
            const QString name = QString::fromLatin1(b.name);
            boxes[name] = add(new CustomsBox(form.get(), v), name, QStringLiteral("zbpos_z.") + QLatin1StringView(b.field));
        }
        show();
    }
    CustomsBox* box(const char* name) { return boxes.value(QString::fromLatin1(name)); }

    // The clerk goes to the serial's part of the number (Home, past the office and
    // its "/"), types the three characters and the serial over what is there, and
    // leaves with Tab.
    void typeSerial(CustomsBox* b, const QString& three, const QString& serial)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_Home);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(b, Qt::Key_Right);
        QTest::keyClicks(b, three + serial);
        QTest::keyClick(b, Qt::Key_Tab);
    }
    void enter(const Event& e, Entry what)
    {
        switch (what) {
        case Entry::Office: type(box(e.officeBox), e.office); break;
        case Entry::Date: type(box(e.dateBox), e.typedDate); break;
        case Entry::Serial: typeSerial(box(e.numberBox), e.three, e.serial); break;
        }
    }
    QString field(const char* name) { return header().value(QString::fromLatin1(name)).text(); }
    // Runs the entries in every order of the three, each on a fresh header row.
    void inEveryOrder(const std::function<void(const std::array<Entry, 3>&)>& entries);

    QHash<QString, CustomsBox*> boxes;
};

const Event Border{"CI_GRANICA_SIFRA1", "CI_GR_KONTBR1", "CI_GR_DATUM1", "41017", "ABC", "12", "15.03.2024"};
const Event Declaration{"CI_PRIJAVE_SIFRA1", "CI_PR_KONTBR1", "CI_PR_DATUM1", "HR002", "DEF", "345", "02.01.2023"};

const QString BorderNumber = QStringLiteral("41017/ABC/    12/2024");
const QString DeclarationNumber = QStringLiteral("HR002/DEF/   345/2023");

QString orderName(const std::array<Entry, 3>& order)
{
    QStringList names;
    for (Entry e : order)
        names << (e == Entry::Office ? QStringLiteral("office") : e == Entry::Date ? QStringLiteral("date")
                                                                                  : QStringLiteral("serial"));
    return names.join(QStringLiteral(", "));
}

std::vector<std::array<Entry, 3>> everyOrder()
{
    std::array<Entry, 3> order{Entry::Office, Entry::Date, Entry::Serial};
    std::vector<std::array<Entry, 3>> all;
    do
        all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

void CustomsBoxTest::inEveryOrder(const std::function<void(const std::array<Entry, 3>&)>& entries)
{
    bool first = true;
    for (const auto& order : everyOrder()) {
        SCOPED_TRACE(orderName(order).toStdString());
        if (!first) {
            ASSERT_TRUE(header().append());
            for (CustomsBox* b : std::as_const(boxes))
                b->refreshme();
        }
        first = false;
        entries(order);
    }
}

} // namespace

TEST_F(CustomsBoxTest, ModelNumbersAgreeWithOfficeDateAndSerialInAnyOrder)
{
    build(Variant::Model);
    inEveryOrder([&](const std::array<Entry, 3>& order) {
        for (Entry e : order)
            enter(Border, e);
        // the declaration the other way round
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            enter(Declaration, *it);

        EXPECT_TEXT(field("ci_gr_kontbr"), BorderNumber);
        EXPECT_TEXT(field("ci_pr_kontbr"), DeclarationNumber);
        EXPECT_TEXT(field("ci_granica_id").trimmed(), QStringLiteral("41017"));
        EXPECT_EQ(header().value(u"ci_gr_datum").date(), QDate(2024, 3, 15));
        EXPECT_EQ(header().value(u"ci_pr_datum").date(), QDate(2023, 1, 2));
        EXPECT_TEXT(box("CI_GR_KONTBR1")->text(), BorderNumber) << "the box shows what the field holds";
        EXPECT_TEXT(box("CI_PR_KONTBR1")->text(), DeclarationNumber);
        for (CustomsBox* b : std::as_const(boxes))
            EXPECT_EQ(b->textcolor(), QColor(0, 0, 0)) << b->objectName().toStdString();
        EXPECT_TRUE(sink.entries().isEmpty()) << sink.texts().join(u'|').toStdString();
    });
}

TEST_F(CustomsBoxTest, AirBorderDataFillTheDeclarationInAnyOrder)
{
    build(Variant::Air);
    inEveryOrder([&](const std::array<Entry, 3>& order) {
        for (Entry e : order)
            enter(Border, e);
        EXPECT_TEXT(field("ci_gr_kontbr"), BorderNumber);
        EXPECT_TEXT(field("ci_pr_kontbr"), BorderNumber) << "the declaration number is the border's";
        EXPECT_TEXT(field("ci_prijave_id").trimmed(), QStringLiteral("41017"));
        EXPECT_EQ(header().value(u"ci_pr_datum").date(), QDate(2024, 3, 15));
        EXPECT_TEXT(box("CI_PR_KONTBR1")->text(), BorderNumber);
        EXPECT_TEXT(box("CI_PRIJAVE_SIFRA1")->text(), QStringLiteral("41017"));
    });

    // The declaration changes on its own until a border entry changes again.
    typeSerial(box("CI_PR_KONTBR1"), QStringLiteral("DEF"), QStringLiteral("99    "));
    type(box("CI_PRIJAVE_SIFRA1"), QStringLiteral("HR002"));
    EXPECT_TEXT(field("ci_pr_kontbr"), QStringLiteral("HR002/DEF/    99/2024"));
    EXPECT_TEXT(field("ci_gr_kontbr"), BorderNumber);
    type(box("CI_GR_DATUM1"), QStringLiteral("01.02.2025"));
    EXPECT_TEXT(field("ci_gr_kontbr"), QStringLiteral("41017/ABC/    12/2025"));
    EXPECT_TEXT(field("ci_pr_kontbr"), QStringLiteral("41017/ABC/    12/2025")) << "overwritten by the border number";
    EXPECT_EQ(header().value(u"ci_pr_datum").date(), QDate(2025, 2, 1));
    EXPECT_TEXT(field("ci_prijave_id").trimmed(), QStringLiteral("HR002")) << "the border office did not change";
}

TEST_F(CustomsBoxTest, ASerialOfLettersIsRefusedAndAnEmptiedDateBlanksTheYear)
{
    build(Variant::Model);
    type(box("CI_GRANICA_SIFRA1"), QStringLiteral("41017"));
    type(box("CI_GR_DATUM1"), QStringLiteral("15.03.2024"));
    CustomsBox* number = box("CI_GR_KONTBR1");

    typeSerial(number, QStringLiteral("ABC"), QStringLiteral("12AB"));
    EXPECT_EQ(number->textcolor(), QColor(255, 0, 0));
    EXPECT_TEXT(number->text(), QStringLiteral("41017/ABC/12AB  /2024")) << "what was typed stays";
    EXPECT_TEXT(field("ci_gr_kontbr"), QStringLiteral("41017/ABC/12AB  /2024"));
    ASSERT_EQ(sink.texts(), QStringList{CustomsControlNumber::SerialError});
    EXPECT_TRUE(number->lUpdated()) << "checked again at save";

    // corrected: the digits typed over the letters
    typeSerial(number, QStringLiteral("ABC"), QStringLiteral("12  "));
    EXPECT_EQ(number->textcolor(), QColor(0, 0, 0));
    EXPECT_TEXT(field("ci_gr_kontbr"), BorderNumber);

    // the date emptied: the year's positions become blanks, not "   0"
    type(box("CI_GR_DATUM1"), QString());
    EXPECT_TEXT(field("ci_gr_kontbr"), QStringLiteral("41017/ABC/    12/    "));
    // a date of the same year after another changes the year only where it differs
    type(box("CI_GR_DATUM1"), QStringLiteral("31.12.2024"));
    type(box("CI_GR_DATUM1"), QStringLiteral("01.01.2024"));
    EXPECT_TEXT(field("ci_gr_kontbr"), BorderNumber);

    // Backspace blanks the character before the caret and keeps the "/" in place.
    QTest::mouseClick(number, Qt::LeftButton);
    QTest::keyClick(number, Qt::Key_End);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(number, Qt::Key_Backspace);
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_TEXT(field("ci_gr_kontbr"), QStringLiteral("41017/ABC/     1/    "))
        << "the year and the serial's last digit blanked, the serial right-aligned again";
    EXPECT_EQ(sink.texts(), QStringList{CustomsControlNumber::SerialError}) << "nothing more told";
}

TEST_F(CustomsBoxTest, TabbedIntoTheNumberTheClerkTypesOnWhereItEnds)
{
    build(Variant::Model);
    CustomsBox* office = box("CI_PRIJAVE_SIFRA1");
    type(office, QStringLiteral("HR002"));   // Tab goes on to the number
    CustomsBox* number = box("CI_PR_KONTBR1");
    ASSERT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(number->cursorPosition(), 5);
    QTest::keyClicks(number, QStringLiteral("DEF345"));   // the "/" stepped over
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_TEXT(field("ci_pr_kontbr"), QStringLiteral("HR002/DEF/   345/    "));
    type(box("CI_PR_DATUM1"), QStringLiteral("02.01.2023"));
    EXPECT_TEXT(field("ci_pr_kontbr"), DeclarationNumber);
}

} // namespace shiptest
