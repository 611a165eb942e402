#pragma once
// The data-bound option group: a number field holds the number of the chosen
// button, 0 when none is chosen. The buttons are given by their captions, in order;
// choosing one is an interactive change, checked at once like a tick. Settings,
// lookup and check are those of every data-bound control.

#include "framework/binding/DataBoundControl.h"
#include "framework/controls/xopgstd.h"

#include <QStringList>

namespace framework {

class xopgbase : public xopgstd, public DataBoundControl {
    Q_OBJECT
public:
    explicit xopgbase(QWidget* parent = nullptr);
    ~xopgbase() override;

    void Init(const std::optional<QString>& tcIniStr = std::nullopt) { initcontrol(tcIniStr); }
    bool setsetting(const QString& name, const platform::Value& value) override;
    static const PropertyTable<xopgbase>& boxsettings();

    // Replaces the buttons: one per caption, numbered from 1; none is chosen.
    void setoptions(const QStringList& captions);
    QStringList options() const;
    // The number of the chosen button; 0 when none is.
    int chosen() const;
    // The user chooses a button (0: none).
    void choose(int number);

protected:
    QWidget* widget() override { return this; }
    const QWidget* widget() const override { return this; }
    void showvalue(const platform::Value& v) override;
    void applycolor(const QColor& color) override;

private:
    void mark(int number);
    bool showing_ = false;
};

} // namespace framework
