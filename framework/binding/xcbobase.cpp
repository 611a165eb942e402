/*
 * Keeps a drop-down list and a bound field in step through a table of captions and codes. A choice
 * by the user goes through choose, which marks the item, hands its code to interactivechange and
 * then runs the check. A value coming from the field goes through showvalue, which looks up the
 * code and only marks the item. showing_ is raised while code changes the selection, so that the
 * change is not taken for a choice.
 */
#include "framework/binding/xcbobase.h"

#include "framework/procs/TextUtil.h"

#include <QFocusEvent>

using platform::Value;

namespace framework {

xcbobase::xcbobase(QWidget* parent) : xcbostd(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!showing_)
            choose(index);
    });
}

xcbobase::~xcbobase()
{
    releaselinkedobject();
}

const PropertyTable<xcbobase>& xcbobase::boxsettings()
{
    using P = PropertyTable<xcbobase>;
    static const P table{
        P::computed("STATUSBARTEXT", {}, [](xcbobase& b, const Value& v) { b.setStatusTip(PropertyBag::toText(v)); }),
    };
    return table;
}

bool xcbobase::setsetting(const QString& name, const Value& v)
{
    return DataBoundControl::setsetting(name, v) || boxsettings().set(*this, name.toUpper(), v);
}

void xcbobase::setitems(const QList<Item>& items)
{
    showing_ = true;
    clear();
    aItems.reset(items.size(), 2);
    for (int i = 0; i < items.size(); ++i) {
        addItem(items[i].caption);
        aItems.set(i, 0, Value(items[i].caption));
        aItems.set(i, 1, items[i].code);
    }
    showing_ = false;
    // QComboBox makes the first item added to an empty list current, so the bound value has to be
    // shown again after filling.
    refreshme();
}

int xcbobase::itemof(const Value& code) const
{
    // The first match wins when a code occurs twice. A text code "A  " finds the item coded "A".
    for (int i = 0; i < aItems.rows(); ++i) {
        const Value& c = aItems.at(i, 1);
        bool same;
        if (c.isText() && code.isText())
            same = TextUtil::rtrimBlanks(c.text()) == TextUtil::rtrimBlanks(code.text());
        else if (c.isNumber() && code.isNumber())
            same = c.number() == code.number();
        else
            same = c == code;
        if (same)
            return i;
    }
    return -1;
}

void xcbobase::choose(int index)
{
    // A position outside the list stores the field's empty value, or an empty text when no field
    // is bound.
    if (index < 0 || index >= aItems.rows()) {
        const platform::FieldDef* f = boundfield();
        mark(-1);
        interactivechange(f ? f->emptyValue() : Value(QString()));
    } else {
        mark(index);
        interactivechange(aItems.at(index, 1));
    }
    procdataentry();
}

void xcbobase::mark(int index)
{
    showing_ = true;
    setCurrentIndex(index);
    showing_ = false;
}

void xcbobase::showvalue(const Value& v)
{
    mark(itemof(v));
}

void xcbobase::applycolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void xcbobase::focusOutEvent(QFocusEvent* event)
{
    valid();
    xcbostd::focusOutEvent(event);
}

} // namespace framework
