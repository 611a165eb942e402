#pragma once
// The incremental search of a grid column: the keys typed into a read-only grid
// build a search text that moves the grid's table to the first row whose field of
// the column begins with it (through the tag named like the field when the table
// has one, else row by row from the top); nothing found leaves the row where it
// was. A key more than nTimeOut seconds after the last one (both taken to the
// whole second) starts a new search. The grid hands its keys to the box of its
// current column (column cell class "xtxtsearchgrid").

#include "framework/grid/xtxtgrid.h"

#include <QDateTime>
#include <functional>

class QKeyEvent;

namespace framework {

class xclmnstd;

class xtxtsearchgrid : public xtxtgrid {
    Q_OBJECT
public:
    explicit xtxtsearchgrid(xclmnstd* column, QWidget* parent = nullptr);

    QString cSearchString;   // the keys typed so far
    QString cTag;
    platform::Decimal nTimeOut = platform::Decimal::fromMantissa(15, 1);   // seconds
    QDateTime tLastPress;    // when the last key was handled
    // The present moment.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    xclmnstd* column() const { return column_; }

    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xtxtsearchgrid>& searchsettings();

    // The box's initialisation, then settag.
    void Init(const std::optional<QString>& tcIniStr = std::nullopt);
    // cTag becomes the column's field name when the grid's table has a tag of that name.
    void settag();
    // True when the key was taken (the search text changed): it goes no further.
    bool handlekey(const QKeyEvent& event);
    // Moves the grid's table to the first row that begins with the search text.
    void search();
    // The box takes the focus: the search starts its time again.
    void startsearch() { tLastPress = clock(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    xclmnstd* column_;
};

} // namespace framework
