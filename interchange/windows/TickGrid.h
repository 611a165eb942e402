#pragma once
// The grid of a work cursor in the export and import windows: its logical fields
// are tick boxes drawn on every row, set and cleared by a click or the space bar;
// when the grid is editable its text and date cells take what is typed (F2, a
// double click or a key) straight into the cursor.

#include "framework/grid/xgrdstd.h"
#include "platform/db/Catalog.h"

#include <optional>

namespace interchange {

class TickGrid : public framework::xgrdstd {
    Q_OBJECT
public:
    explicit TickGrid(platform::DataSession* session, const QString& alias, QWidget* parent = nullptr);

    // Text and date cells open for typing; the ticks always are.
    void seteditable(bool on);
    bool editable() const { return editable_; }

    bool istick(int column) const;
    // The tick of a view row changed over; false for a row or column without one.
    bool toggle(int row, int column);
    // The value a cell's text stands for; nothing when the text is no value of its field.
    std::optional<platform::Value> valueof(int column, const QString& text) const;
    bool write(int row, int column, const platform::Value& value);

    void setgrid() override;

Q_SIGNALS:
    void tickchanged(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const platform::FieldDef* fieldof(int column) const;
    bool editable_ = false;
};

} // namespace interchange
