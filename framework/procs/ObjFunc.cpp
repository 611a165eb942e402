/*
 * Works out a control's new geometry when its parent is resized, and applies it. The widget
 * overload collects the settings of the control and its parent and passes them to the rectangle
 * overload, which touches no widget and has scaled() settle each axis separately before the bounds
 * apply. Scaled sizes start from the initial geometry, not the present one, so rounding does not
 * build up over repeated resizes.
 */
#include "framework/procs/ObjFunc.h"

#include <QLayout>
#include <QWidget>
#include <cmath>

namespace framework {

namespace {

struct Span {
    double start;
    double size;
};

// One direction: `fixedSize` W or H, `farEdge` R or B, `nearEdge` L or T.
Span scaled(bool fixedSize, bool farEdge, bool nearEdge, Span present, double p, double pi, double i0, double s0,
            double k)
{
    if (fixedSize) {
        // Keeps the initial gap to the far edge: with a parent grown from 400 to 500 and an
        // initial start of 300, the start becomes 400.
        if (farEdge)
            return {p - pi + i0, present.size};
        if (!nearEdge)
            return {i0 * k, present.size};
        return present;
    }
    // The far gap stays while the size scales: i0 100, s0 50, k 2 and a parent going from 200 to
    // 400 give start 250 and size 100, so the gap is still 50.
    if (farEdge && !nearEdge)
        return {p - pi + i0 + s0 * (1 - k), s0 * k};
    if (farEdge && nearEdge)
        return {i0, p - pi + i0 * (1 - k) + s0};
    // The start stays put and the end lands at k * (i0 + s0): i0 10, s0 50, k 2 give size 110,
    // ending at 120.
    if (nearEdge)
        return {i0, s0 * k + i0 * (k - 1)};
    return {i0 * k, s0 * k};
}

int whole(double v)
{
    return int(std::lround(v));
}

} // namespace

QRect ObjFunc::f_resizeobj_toremove(const ResizeModeSetting& o, const QRect& present, QSize parent,
                                    QSize parentInitial, double x, double y)
{
    const platform::Value& mode = o.resizemode();
    if (!mode.isText() || mode.text() != u"S")
        return present;
    const QString fixed = o.resizefixedpoints.toUpper();
    const auto has = [&fixed](char16_t c) { return fixed.contains(QChar(c)); };
    const Span h = scaled(has(u'W'), has(u'R'), has(u'L'), {double(present.x()), double(present.width())},
                          parent.width(), parentInitial.width(), o.initialleft, o.initialwidth, x);
    const Span v = scaled(has(u'H'), has(u'B'), has(u'T'), {double(present.y()), double(present.height())},
                          parent.height(), parentInitial.height(), o.initialtop, o.initialheight, y);
    int left = whole(h.start), top = whole(v.start), width = whole(h.size), height = whole(v.size);
    const auto atleast = [](int& value, int bound) {
        // A bound of zero or less means no bound. The maximum is applied after the minimum, so it
        // wins if the two conflict.
        if (bound > 0 && value < bound)
            value = bound;
    };
    const auto atmost = [](int& value, int bound) {
        if (bound > 0 && value > bound)
            value = bound;
    };
    atleast(left, o.minleft);
    atmost(left, o.maxleft);
    atleast(top, o.mintop);
    atmost(top, o.maxtop);
    atleast(width, o.minwidth);
    atmost(width, o.maxwidth);
    atleast(height, o.minheight);
    atmost(height, o.maxheight);
    return QRect(left, top, width, height);
}

void ObjFunc::f_resizeobj_toremove(QWidget* toCaller, double tnXCoef, double tnYCoef)
{
    auto* o = dynamic_cast<ResizeModeSetting*>(toCaller);
    QWidget* parent = toCaller ? toCaller->parentWidget() : nullptr;
    auto* p = dynamic_cast<ResizeModeSetting*>(parent);
    if (!o || !p || inlayout(toCaller))
        return;
    const QRect r = f_resizeobj_toremove(*o, toCaller->geometry(), parent->size(),
                                         QSize(p->initialwidth, p->initialheight), tnXCoef, tnYCoef);
    if (r != toCaller->geometry())
        toCaller->setGeometry(r);
}

QLayout* ObjFunc::layoutof(QLayout* layout, const QWidget* w)
{
    if (!layout || !w)
        return nullptr;
    if (layout->indexOf(w) >= 0)
        return layout;
    // itemAt(i)->layout() is null for widget and spacer items, so the search descends only into
    // nested layouts.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i) ? layout->itemAt(i)->layout() : nullptr)
            if (QLayout* found = layoutof(inner, w))
                return found;
    return nullptr;
}

bool ObjFunc::inlayout(const QWidget* w)
{
    const QWidget* parent = w ? w->parentWidget() : nullptr;
    return parent && layoutof(parent->layout(), w) != nullptr;
}

} // namespace framework
