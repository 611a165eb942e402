/*
 * Maps a number to one button of an exclusive group, the button ids being the numbers stored. A
 * click reaches choose, which marks the button, stores its number and runs the check; showvalue
 * takes the way back and only marks. Since ids start at 1, number 0 matches no button and stands
 * for no choice.
 */
#include "framework/binding/xopgbase.h"

#include <QLayout>
#include <QRadioButton>

using platform::Value;

namespace framework {

xopgbase::xopgbase(QWidget* parent) : xopgstd(parent)
{
    setoptions({});
    connect(buttons(), &QButtonGroup::idClicked, this, [this](int id) {
        if (!showing_)
            choose(id);
    });
}

xopgbase::~xopgbase()
{
    releaselinkedobject();
}

const PropertyTable<xopgbase>& xopgbase::boxsettings()
{
    using P = PropertyTable<xopgbase>;
    static const P table{
        P::computed("STATUSBARTEXT", {}, [](xopgbase& g, const Value& v) { g.setStatusTip(PropertyBag::toText(v)); }),
    };
    return table;
}

bool xopgbase::setsetting(const QString& name, const Value& v)
{
    return DataBoundControl::setsetting(name, v) || boxsettings().set(*this, name.toUpper(), v);
}

void xopgbase::setoptions(const QStringList& captions)
{
    // buttons() returns a copy of the list, so buttons can be removed from the group while the
    // loop runs.
    for (QAbstractButton* b : buttons()->buttons()) {
        buttons()->removeButton(b);
        delete b;
    }
    int id = 0;
    for (const QString& caption : captions) {
        auto* b = new QRadioButton(caption, this);
        b->setObjectName(QStringLiteral("opt%1").arg(++id));
        buttons()->addButton(b, id);
        layout()->addWidget(b);
    }
    mark(0);
    refreshme();
}

QStringList xopgbase::options() const
{
    QStringList out;
    for (QAbstractButton* b : buttons()->buttons())
        out << b->text();
    return out;
}

int xopgbase::chosen() const
{
    // checkedId() is -1 when no button is checked, which becomes 0 here.
    return qMax(buttons()->checkedId(), 0);
}

void xopgbase::choose(int number)
{
    // A number without a button is stored as 0, so with three buttons choose(5) clears the choice.
    if (!buttons()->button(number))
        number = 0;
    mark(number);
    interactivechange(Value(number));
    procdataentry();
}

void xopgbase::mark(int number)
{
    showing_ = true;
    // an exclusive group cannot uncheck its last button
    buttons()->setExclusive(false);
    for (QAbstractButton* b : buttons()->buttons())
        b->setChecked(buttons()->id(b) == number);
    buttons()->setExclusive(true);
    showing_ = false;
}

void xopgbase::showvalue(const Value& v)
{
    int number = 0;
    if (v.isNumber())
        number = int(v.number().toInt64());
    else if (v.isText())
        number = v.text().trimmed().toInt();
    // Text that is not a number gives 0. A number beyond the buttons leaves them all unchecked,
    // and the value itself is not changed here.
    mark(buttons()->button(number) ? number : 0);
}

void xopgbase::applycolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

} // namespace framework
