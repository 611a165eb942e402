#pragma once
// A date box of a register's period, bound to nothing: it shows its date as
// dd-mm-yyyy, takes the date typed with "-", "." or "/" between day, month and
// year (or the eight digits alone) and redraws it so on leaving; what is no date
// stays as typed, in red, and date() is empty for it.

#include "framework/controls/xtxtstd.h"

#include <QDate>
#include <optional>

namespace interchange {

class PeriodDateBox : public framework::xtxtstd {
    Q_OBJECT
public:
    explicit PeriodDateBox(QWidget* parent = nullptr);

    static constexpr const char* Format = "dd-MM-yyyy";

    // The date the text holds; nothing when it holds no date.
    std::optional<QDate> date() const;
    void setdate(const QDate& date);

    // The text as a date; nothing for what is no date (an empty text included).
    static std::optional<QDate> parse(const QString& text);

private:
    void tidy();
    void showcolor(const QColor& color);
};

} // namespace interchange
