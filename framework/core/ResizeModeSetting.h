#pragma once
// The resize settings of a standard control or form: its resize mode (the setter
// only stores the value), the edges and sizes it keeps fixed, its geometry at
// creation and the bounds of its position and size after a resize (0: none).
// Whether a form resizes its controls is `resizechild`. Nothing acts on them
// unless a form calls the resizing procedures.

#include "framework/core/PropertyTable.h"
#include "platform/value/Value.h"

namespace framework {

class ResizeModeSetting {
public:
    virtual ~ResizeModeSetting() = default;
    const platform::Value& resizemode() const { return resizemode_; }
    virtual void resizemode_assign(const platform::Value& vNewVal) { resizemode_ = vNewVal; }

    // Letters L, R, T, B (edges) and W, H (sizes) held fixed, upper case, any order.
    QString resizefixedpoints;
    int initialleft = 0;
    int initialtop = 0;
    int initialwidth = 0;
    int initialheight = 0;
    int minleft = 0;
    int mintop = 0;
    int minwidth = 0;
    int minheight = 0;
    int maxleft = 0;
    int maxtop = 0;
    int maxwidth = 0;
    int maxheight = 0;
    bool resizechild = false;

    // The settings above by name.
    static const PropertyTable<ResizeModeSetting>& resizeproperties();

protected:
    // The defaults of a class.
    void setresizedefaults(const QString& mode, const QString& fixedpoints)
    {
        resizemode_ = platform::Value(mode);
        resizefixedpoints = fixedpoints;
    }

private:
    platform::Value resizemode_{QString()};
};

inline const PropertyTable<ResizeModeSetting>& ResizeModeSetting::resizeproperties()
{
    using P = PropertyTable<ResizeModeSetting>;
    using T = ResizeModeSetting;
    static const P table{
        P::computed(
            "RESIZEMODE", [](const T& r) { return r.resizemode(); },
            [](T& r, const platform::Value& v) { r.resizemode_assign(v); }),
        P::member("RESIZEFIXEDPOINTS", &T::resizefixedpoints),
        P::member("INITIALLEFT", &T::initialleft),
        P::member("INITIALTOP", &T::initialtop),
        P::member("INITIALWIDTH", &T::initialwidth),
        P::member("INITIALHEIGHT", &T::initialheight),
        P::member("MINLEFT", &T::minleft),
        P::member("MINTOP", &T::mintop),
        P::member("MINWIDTH", &T::minwidth),
        P::member("MINHEIGHT", &T::minheight),
        P::member("MAXLEFT", &T::maxleft),
        P::member("MAXTOP", &T::maxtop),
        P::member("MAXWIDTH", &T::maxwidth),
        P::member("MAXHEIGHT", &T::maxheight),
        P::member("RESIZECHILD", &T::resizechild),
    };
    return table;
}

} // namespace framework
