#pragma once
// The data-bound check box: a logical field (or a tick number), with the same
// settings, lookup and check as the data-bound text box; colours go to its caption.

#include "framework/binding/DataBoundControl.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/controls/xchk.h"

namespace framework {

class xchkstd : public xchk, public DataBoundControl, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xchkstd(QWidget* parent = nullptr);
    ~xchkstd() override;

    void Init(const std::optional<QString>& tcIniStr = std::nullopt) { initcontrol(tcIniStr); }
    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xchkstd>& boxsettings();

    // The user ticks or unticks the box: an interactive change, checked at once.
    void tick(bool checked);

protected:
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    void showvalue(const platform::Value& v) override;
    void applycolor(const QColor& color) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    platform::Value valueof(bool checked) const;
    void ticked(bool checked);
    bool showing_ = false;
};

} // namespace framework
