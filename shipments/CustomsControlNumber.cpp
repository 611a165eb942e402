/*
 * Builds and checks control numbers as fixed-width text, and tells which customs box feeds which
 * other one. The rules for office, year and serial bring the number to full width and overwrite
 * only their own stretch through replaced, so the rest of the number survives. The step tables
 * name an action and a target box; steps looks them up and stepValue works out the new value
 * without touching a form. The constant tables are the only shared state.
 */
#include "shipments/CustomsControlNumber.h"

namespace shipments {

using platform::Value;

namespace {

// Zero-based places of the "/" in Mask. isBlank spells out the same three, so a change to the mask
// must reach both.
constexpr int MarkPositions[] = {5, 9, 16};

using B = CustomsControlNumber::Box;
using E = CustomsControlNumber::Event;
using R = CustomsControlNumber::Role;

// The order matters: numberBox picks entries 1 and 4 by index.
const B Boxes[] = {
    {"CI_GRANICA_SIFRA1", "ci_granica_id", E::Border, R::Office, "Granična CI:"},
    {"CI_GR_KONTBR1", "ci_gr_kontbr", E::Border, R::Number, "Broj prijave"},
    {"CI_GR_DATUM1", "ci_gr_datum", E::Border, R::Date, "Datum prelaska"},
    {"CI_PRIJAVE_SIFRA1", "ci_prijave_id", E::Declaration, R::Office, "CI prijave"},
    {"CI_PR_KONTBR1", "ci_pr_kontbr", E::Declaration, R::Number, "Broj prijave"},
    {"CI_PR_DATUM1", "ci_pr_datum", E::Declaration, R::Date, "Datum prijave"},
};

using A = CustomsControlNumber::Action;
using S = CustomsControlNumber::Step;

struct BoxSteps {
    const char* box;
    QList<S> steps;
};

// The model: each office and date into its own number.
const QList<BoxSteps>& modelSteps()
{
    static const QList<BoxSteps> t = {
        {"CI_GRANICA_SIFRA1", {{A::Office, "CI_GR_KONTBR1"}}},
        {"CI_GR_DATUM1", {{A::Year, "CI_GR_KONTBR1"}}},
        {"CI_PRIJAVE_SIFRA1", {{A::Office, "CI_PR_KONTBR1"}}},
        {"CI_PR_DATUM1", {{A::Year, "CI_PR_KONTBR1"}}},
    };
    return t;
}

// The air forms: the border office, number and date also fill the declaration's.
const QList<BoxSteps>& airSteps()
{
    // By the rule that a set value counts as entered, a border date first fills the declaration
    // date, which puts its year into the declaration number. The year then goes into the border
    // number, whose copy replaces the whole declaration number, and the last step sets the year
    // there again. No chain of steps leads back to the box it began with; new entries must keep it
    // so.
    static const QList<BoxSteps> t = {
        {"CI_GRANICA_SIFRA1",
         {{A::Office, "CI_GR_KONTBR1"}, {A::Copy, "CI_PRIJAVE_SIFRA1"}, {A::Office, "CI_PR_KONTBR1"}}},
        {"CI_GR_KONTBR1", {{A::Copy, "CI_PR_KONTBR1"}}},
        {"CI_GR_DATUM1", {{A::Copy, "CI_PR_DATUM1"}, {A::Year, "CI_GR_KONTBR1"}, {A::Year, "CI_PR_KONTBR1"}}},
        {"CI_PRIJAVE_SIFRA1", {{A::Office, "CI_PR_KONTBR1"}}},
        {"CI_PR_DATUM1", {{A::Year, "CI_PR_KONTBR1"}}},
    };
    return t;
}

// A number that a rule wrote into shows the mask's "/" where it had blanks.
QString withMarks(QString n)
{
    for (int p : MarkPositions)
        if (n[p] == u' ')
            n[p] = u'/';
    return n;
}

QString replaced(const QString& number, int from, const QString& part)
{
    QString n = CustomsControlNumber::normalized(number);
    // When the part is already in place the number comes back without added marks, so a step that
    // changes nothing does not alter the text beyond its width.
    if (n.mid(from, part.size()) == part)
        return n;
    // The part must have the full width of its field, as replacing equal lengths keeps the later
    // positions where they are.
    n.replace(from, part.size(), part);
    // A number left with no content gets no new marks.
    return CustomsControlNumber::isBlank(n) ? n : withMarks(n);
}

} // namespace

QString CustomsControlNumber::normalized(const QString& number)
{
    // Pads on the right with blanks and cuts anything past 21, which lets the other methods index
    // without a length check.
    return number.leftJustified(Width, u' ', true);
}

bool CustomsControlNumber::isBlank(const QString& number)
{
    const QString n = normalized(number);
    for (int i = 0; i < Width; ++i) {
        if (n[i] == u' ')
            continue;
        if (n[i] == u'/' && (i == 5 || i == 9 || i == 16))
            continue;
        return false;
    }
    return true;
}

QString CustomsControlNumber::withOffice(const QString& number, const QString& officeCode)
{
    // Padding to five clears the rest of a longer earlier code: "AB" over "HR030" leaves "AB" and
    // three blanks.
    return replaced(number, 0, officeCode.leftJustified(5, u' ', true));
}

QString CustomsControlNumber::withYear(const QString& number, const QDate& date)
{
    const QString y = date.isValid() ? QString::number(date.year()).rightJustified(4, u' ', true) : QString(4, u' ');
    return replaced(number, 17, y);
}

CustomsControlNumber::SerialResult CustomsControlNumber::withSerial(const QString& number)
{
    // A number holding just the mask's "/" loses them here, so an untouched box yields 21 blanks
    // and not three marks.
    if (isBlank(number))
        return {QString(Width, u' '), QString()};
    // Only the outer blanks are dropped, so "12 3" is refused for its inner blank.
    const QString digits = serial(number).trimmed();
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return {number, SerialError};
    // At most six digits get here, so the conversion cannot overflow. Leading zeros are lost:
    // "000420" becomes "420" after three blanks, and "000000" becomes six blanks.
    const qint64 n = digits.isEmpty() ? 0 : digits.toLongLong();
    return {replaced(number, 10, n == 0 ? QString(6, u' ') : QString::number(n).rightJustified(6, u' ')), QString()};
}

std::span<const CustomsControlNumber::Box> CustomsControlNumber::boxes()
{
    return Boxes;
}

const CustomsControlNumber::Box* CustomsControlNumber::box(QStringView name)
{
    for (const Box& b : Boxes)
        if (name.compare(QLatin1StringView(b.name), Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

const CustomsControlNumber::Box& CustomsControlNumber::numberBox(Event event)
{
    return event == Event::Border ? Boxes[1] : Boxes[4];
}

QList<CustomsControlNumber::Step> CustomsControlNumber::steps(Variant variant, QStringView box)
{
    for (const BoxSteps& b : variant == Variant::Air ? airSteps() : modelSteps())
        if (box.compare(QLatin1StringView(b.box), Qt::CaseInsensitive) == 0)
            return b.steps;
    // A box without an entry sets nothing, as with the declaration number in both variants.
    return {};
}

Value CustomsControlNumber::stepValue(const Step& step, const Value& own, const Value& target)
{
    // Office and Year merge the box's value into the target's number, whereas Copy ignores what
    // the target held.
    switch (step.action) {
    case Action::Office: return Value(withOffice(target.text(), own.text()));
    case Action::Year: return Value(withYear(target.text(), own.date()));
    case Action::Copy: return own;
    }
    return target;
}

} // namespace shipments
