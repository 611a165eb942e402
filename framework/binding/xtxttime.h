#pragma once
// The time box: four digits shown as "hh:mm", the value the four digits without
// the colon. Leaving it completes a short entry ("930" 09:30, "12" 12:00, "9"
// 09:00, nothing 00:00); an hour above 23 or minutes above 59 are refused with a
// wait window, the box is emptied and keeps the focus. No lookup runs.

#include "framework/binding/xtxtbase.h"

#include <optional>

namespace framework {

class xtxttime : public xtxtbase {
    Q_OBJECT
public:
    explicit xtxttime(QWidget* parent = nullptr);

    static constexpr const char* InvalidTime = "Invalid Time Entered";

    // The four digits of a typed time, completed by its length; nothing when the
    // hours or minutes are out of range or the text is no time.
    static std::optional<QString> complete(const QString& typed);

    // Leaving the box: the completed time, or the refusal (false: the focus stays).
    bool valid() override;

protected:
    void showvalue(const platform::Value& v) override;

private:
    // The digits the box shows, without the colon.
    QString digits() const;
};

} // namespace framework
