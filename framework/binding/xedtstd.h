#pragma once
// The standard edit box (memo fields): bound to alias.field like the data-bound
// text box, it shows the field, writes what is typed back to it, marks the form
// and the table as edited and is checked when it is left.

#include "framework/binding/DataBoundControl.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/controls/xedt.h"

namespace framework {

class xedtstd : public xedt, public DataBoundControl, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xedtstd(QWidget* parent = nullptr);
    ~xedtstd() override;

    // The initialisation (see DataBoundControl::initcontrol).
    void Init(const std::optional<QString>& tcIniStr = std::nullopt) { initcontrol(tcIniStr); }

    // The text typed by the user, taken as it is: an interactive change.
    void typetext(const QString& text);

protected:
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    void showvalue(const platform::Value& v) override;
    void applycolor(const QColor& color) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The box's text with the line ends of the value shown (the box itself keeps "\n").
    QString memotext() const;
    bool showing_ = false;
    bool crlf_ = false;
};

} // namespace framework
