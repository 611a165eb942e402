#pragma once
// The time spinner: hours, minutes and (when shown) seconds stepped one segment at
// a time with the arrow keys or the spinner's buttons, never carrying into the
// next segment. Its value is a number (hhmm or hhmmss); it shows and writes the
// time as text "hh:mm[:ss]" to a field ("alias.field", or a field of the selected
// table) or to a property of its form ("thisform.name"); unbound it shows the time
// of day. Digits overwrite in place; a segment out of range is refused with a
// message, stays selected and keeps the focus until it is mended or stepped.

#include "framework/controls/xspn.h"
#include "framework/core/Refreshable.h"
#include "framework/core/ResizeModeSetting.h"

#include <QTime>
#include <functional>

namespace framework {

class xfrmstd;

class xspntime : public xspn, public Refreshable, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xspntime(QWidget* parent = nullptr);

    static constexpr const char* InvalidTitle = "Invalid Time";

    QString cControlSource;
    bool lShowSeconds = false;
    bool lSegmentIsValid = true;
    int nSelStart = 0;   // where the segment last selected begins
    // The time of day an unbound spinner shows.
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

    int value() const { return value_; }
    // Shows the value (hhmm or hhmmss).
    void setvalue(int v);

    // The mask by lShowSeconds, then refreshspinner.
    void setup();
    // The bound time, or the time of day when unbound.
    void refreshspinner();
    void refreshme() override { refreshspinner(); }
    // The selection snaps to the start of its segment; two characters selected.
    void sethighlight();
    // Left or right arrow: the segment before or after.
    void movehighlight(int nKeyCode);
    // One step of the segment nSelStart names.
    void changetime(bool tlDecrement);
    void incrementhours(bool tlDecrement);
    void incrementminutes(bool tlDecrement);
    // The segment that begins at `start`: false (with the message) when out of range.
    bool validatesegment(int start);
    // Writes the time to the field or form property; false when there is nowhere to write.
    bool updatecontrolsource();
    // Selects the two characters of the segment beginning at `start`.
    void selectsegment(int start);
    // The spinner's up and down buttons: a step while the segment is valid.
    void stepBy(int steps) override;

    // --- the rules, without a screen ----------------------------------------------
    // Where the segment holding `position` begins: 0 hours, 3 minutes, 6 seconds.
    static int segmentstart(int position, bool showSeconds);
    // The segment an arrow moves to from the one beginning at `start`.
    static int movedstart(int start, bool left, bool showSeconds);
    // The value after one step of a segment; the other segments keep their digits.
    static int stephours(int value, bool decrement, bool showSeconds);
    static int stepminutes(int value, bool decrement, bool showSeconds);
    static int stepseconds(int value, bool decrement);
    // The message for a segment out of range; empty when it is in range.
    static QString segmenterror(int value, int start, bool showSeconds);
    // "hh:mm" or "hh:mm:ss" with leading zeros.
    static QString timetext(int value, bool showSeconds);
    // A time text read as the value: colons removed, without seconds only the first
    // five characters; blanks count as zeros.
    static int textvalue(const QString& text, bool showSeconds);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    StepEnabled stepEnabled() const override;

private:
    xfrmstd* thisform() const;
    // The first segment out of range; -1 when all are in range.
    int invalidsegment() const;
    void typeddigit(QKeyEvent* event);
    // The bound text; nothing when the source names nothing readable.
    std::optional<QString> boundtext() const;

    int value_ = 0;
};

} // namespace framework
