#pragma once
// The data-bound drop-down list: its items are a caption and the code the field
// stores; it shows the caption of the code the field holds (none when no item has
// it) and stores the code of the item chosen. Choosing is an interactive change,
// checked at once. Settings, lookup and check are those of every data-bound control.

#include "framework/binding/DataBoundControl.h"
#include "framework/controls/xcbostd.h"

namespace framework {

class xcbobase : public xcbostd, public DataBoundControl {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        platform::Value code;
    };

    explicit xcbobase(QWidget* parent = nullptr);
    ~xcbobase() override;

    void Init(const std::optional<QString>& tcIniStr = std::nullopt) { initcontrol(tcIniStr); }
    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xcbobase>& boxsettings();

    // Replaces the items (aItems: the caption in the first column, the code in the
    // second); none is shown until the value names one.
    void setitems(const QList<Item>& items);
    // The item of a code (texts compared without their trailing blanks); -1 for none.
    int itemof(const platform::Value& code) const;
    // The user chooses the item at that position (-1: none).
    void choose(int index);

protected:
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    void showvalue(const platform::Value& v) override;
    void applycolor(const QColor& color) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void mark(int index);
    bool showing_ = false;
};

} // namespace framework
