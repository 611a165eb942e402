#pragma once
// The data-bound text box: one field of a table, configured from an ini string,
// checked against its code list (lookup) and showing its edit state in colour.

#include "framework/binding/DataBoundControl.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/controls/xtxt.h"

namespace framework {

class xtxtbase : public xtxt, public DataBoundControl, public ResizeModeSetting {
    Q_OBJECT
public:
    explicit xtxtbase(QWidget* parent = nullptr);
    ~xtxtbase() override;

    // Display settings.
    QString inputmask;
    QString format;
    QString statusbartext;
    bool selectonentry = false;
    int margin = 0;

    // The initialisation (see DataBoundControl::initcontrol).
    void Init(const std::optional<QString>& tcIniStr = std::nullopt) { initcontrol(tcIniStr); }
    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xtxtbase>& boxsettings();

    // The text typed by the user: an interactive change.
    void typetext(const QString& text);

protected:
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    void showvalue(const platform::Value& v) override;
    void applycolor(const QColor& color) override;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Each interactive change of the text: the edit-state signal, the value to the field.
    virtual void textedited(const QString& text) { typed(text); }

private:
    // The text as typed: its value goes to the field, the text itself stays.
    void typed(const QString& text);
    bool showing_ = false;
};

} // namespace framework
