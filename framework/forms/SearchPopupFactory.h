#pragma once
// Where the browse forms get their search popup from: the popup's class registers
// a maker here, and the SEARCH task asks it for a popup over the focused grid.

#include <QPointer>
#include <functional>

class QObject;
class QWidget;

namespace framework {

class xfrmsetdatastd;

class SearchPopupFactory {
public:
    // Makes a popup over `grid`, searching through `provider`, starting on the
    // grid's current column (`column`, counted from 0; -1 when none is current).
    using Maker = std::function<QObject*(QWidget* grid, xfrmsetdatastd* provider, int column)>;

    // An empty maker removes the registered one.
    static void setMaker(Maker maker);
    static bool hasMaker();
    // nullptr when no maker is registered or it made nothing.
    static QObject* create(QWidget* grid, xfrmsetdatastd* provider, int column);

private:
    static Maker& maker();
};

} // namespace framework
