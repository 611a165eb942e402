#pragma once
// The 21-character control number of a border crossing or a customs declaration,
// edited through the mask "XXXXX/XXX/XXXXXX/XXXX": the office code in positions
// 1-5, three characters of the clerk's in 7-9, the serial number right-aligned in
// 11-16 and the year of the event's date in 18-21. The rules that keep it in step
// with its office and date boxes, and the steps each customs box takes, for the
// model form sets and for the air form sets, whose border data also fill the
// declaration.

#include "platform/value/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <span>

namespace shipments {

class CustomsControlNumber {
public:
    static constexpr int Width = 21;
    static inline const QString Mask = QStringLiteral("XXXXX/XXX/XXXXXX/XXXX");
    static inline const QString SerialError = QStringLiteral("Serijski broj smije sadržavati samo znamenke");

    // The number at its full width.
    static QString normalized(const QString& number);
    // Nothing but blanks and the mask's own "/".
    static bool isBlank(const QString& number);
    static QString office(const QString& number) { return normalized(number).left(5); }
    static QString serial(const QString& number) { return normalized(number).mid(10, 6); }
    static QString year(const QString& number) { return normalized(number).mid(17, 4); }

    // The office rule: positions 1-5 become the office code.
    static QString withOffice(const QString& number, const QString& officeCode);
    // The year rule: positions 18-21 become the year of the date, right-aligned in
    // four characters; blanks for an empty date.
    static QString withYear(const QString& number, const QDate& date);
    // The serial rule: the serial right-aligned in positions 11-16, blanks for 0; a
    // number of blanks only becomes 21 blanks. A serial holding anything but digits
    // is refused and the number kept as typed.
    struct SerialResult {
        QString value;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    static SerialResult withSerial(const QString& number);

    // --- the boxes and their steps ---------------------------------------------------
    enum class Event { Border, Declaration };
    enum class Role { Office, Number, Date };
    struct Box {
        const char* name;    // the box on the form
        const char* field;   // its field of zbpos_z
        Event event;
        Role role;
        const char* label;   // of the model form
    };
    static std::span<const Box> boxes();
    static const Box* box(QStringView name);   // case ignored
    // The number box of an event.
    static const Box& numberBox(Event event);

    enum class Variant { Model, Air };
    enum class Action {
        Office,   // the box's office code into the target number
        Year,     // the year of the box's date into the target number
        Copy,     // the box's value into the target box
    };
    struct Step {
        Action action;
        const char* target;   // a box name
    };
    // What accepting a value in the box sets, in this order, after the box's own
    // check (the serial rule of a number box). Each value set in a box counts as
    // entered there, so that box's steps follow.
    static QList<Step> steps(Variant variant, QStringView box);
    // The value a step gives its target, from the box's value and the target's.
    static platform::Value stepValue(const Step& step, const platform::Value& own, const platform::Value& target);
};

} // namespace shipments
