#pragma once
// The record navigator: four buttons that move the selected table of the form's
// data session to its first, previous, next or last row in its current order, and
// are enabled by where that leaves it ("FIRST": First and Prev off, "LAST": Next
// and Last off, "MID": all on). On a form set's data source a move is refused
// while the form set forbids navigation, and the children of its "M" rules follow.

#include "framework/controls/xcntstd.h"
#include "platform/value/Value.h"

#include <optional>

namespace platform {
class Cursor;
}

namespace framework {

class xcmdstd;
class xfrmstd;

class xcntstdnav : public xcntstd {
    Q_OBJECT
public:
    explicit xcntstdnav(QWidget* parent = nullptr);

    xcmdstd* cmdFirst;
    xcmdstd* cmdPrev;
    xcmdstd* cmdNext;
    xcmdstd* cmdLast;

    // "FIRST", "PREV", "NEXT" or "LAST", recognised by the beginning (case and blanks
    // ignored): the move, the buttons and a refresh of the form. False for another
    // target, no table or a refused move; nothing changes then.
    bool navigate(const QString& tcMoveTo);
    // By "FIRST", "MID", "LAST" (text recognised by its beginning) or 1, 2, 3. False
    // for anything else: a text leaves all four buttons enabled, another value
    // changes nothing.
    bool setbuttons(const platform::Value& tuNewPos);
    // The form's refresh.
    void refreshparent();

    // The move itself on a table: the position it leaves ("FIRST", "MID", "LAST");
    // nothing for an unknown target.
    static std::optional<QString> move(platform::Cursor& c, const QString& tcMoveTo);

private:
    xfrmstd* thisform() const;
    xcmdstd* button(const QString& caption, const QString& tooltip, const QString& target);
};

} // namespace framework
