#include "framework/binding/xtxtbase.h"

#include "framework/procs/InputMask.h"
#include "framework/procs/TextUtil.h"
#include "framework/core/PropertyBag.h"
#include "platform/db/DataSession.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

using platform::Value;

namespace framework {

xtxtbase::xtxtbase(QWidget* parent) : xtxt(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!showing_)
            textedited(t);
    });
}

xtxtbase::~xtxtbase()
{
    releaselinkedobject();
}

const PropertyTable<xtxtbase>& xtxtbase::boxsettings()
{
    using P = PropertyTable<xtxtbase>;
    using T = xtxtbase;
    static const P table{
        P::member("INPUTMASK", &T::inputmask),
        P::member("FORMAT", &T::format),
        P::computed("STATUSBARTEXT", {},
                    [](T& b, const Value& v) {
                        b.statusbartext = PropertyBag::toText(v);
                        b.setStatusTip(b.statusbartext);
                    }),
        P::member("SELECTONENTRY", &T::selectonentry),
        P::computed("MARGIN", {},
                    [](T& b, const Value& v) {
                        b.margin = PropertyBag::toInt(v);
                        b.setTextMargins(b.margin, 0, b.margin, 0);
                    }),
        P::computed("HEIGHT", {}, [](T& b, const Value& v) { b.setFixedHeight(PropertyBag::toInt(v)); }),
    };
    return table;
}

bool xtxtbase::setsetting(const QString& name, const Value& v)
{
    return DataBoundControl::setsetting(name, v) || boxsettings().set(*this, name.toUpper(), v);
}

void xtxtbase::typetext(const QString& text)
{
    showing_ = true;
    setText(text);
    showing_ = false;
    textedited(text);
}

void xtxtbase::typed(const QString& text)
{
    const platform::FieldDef* f = boundfield();
    if (!f) {
        interactivechange(Value(text));
        return;
    }
    const platform::DataSession* s = session();
    const InputMask mask(inputmask, format, s ? s->settings() : platform::SessionSettings::setBlock());
    InputMask::Result r = mask.parse(text, *f);
    if (r.ok())
        interactivechange(*r.value);
    else
        interactiverefused(r.error);
}

void xtxtbase::showvalue(const Value& v)
{
    QString shown;
    const platform::DataSession* s = session();
    const platform::SessionSettings& settings = s ? s->settings() : platform::SessionSettings::setBlock();
    const platform::FieldDef* f = boundfield();
    if (f) {
        const InputMask mask(inputmask, format, settings);
        shown = mask.display(v, *f);
        if (f->type == platform::FieldType::Character) {
            // The field keeps its full width; the box shows and edits the text without
            // the blanks that pad it, and takes no more characters than the field holds.
            shown = TextUtil::rtrimBlanks(shown);
            // (setting the length sets the text again, even when unchanged)
            const int most = mask.mask().isEmpty() ? std::max(f->width, 1) : int(mask.mask().size());
            if (maxLength() != most)
                setMaxLength(most);
        }
    } else {
        shown = v.isText() ? v.text() : settings.toText(v);
    }
    if (shown == text())
        return;
    showing_ = true;
    setText(shown);
    showing_ = false;
    // A value wider than the box shows its beginning; the caret of a box being
    // edited stays at the end of its text.
    setCursorPosition(hasFocus() ? int(text().size()) : 0);
}

void xtxtbase::applycolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void xtxtbase::focusInEvent(QFocusEvent* event)
{
    xtxt::focusInEvent(event);
    const bool selectAll = selectonentry || InputMask(inputmask, format).selectOnEntry();
    if (selectAll) {
        setSelection(0, qMin(int(text().size()), 999));
    } else if (event->reason() != Qt::MouseFocusReason) {
        // the line edit selects everything when tabbed into; the caret goes after the text
        deselect();
        setCursorPosition(int(text().size()));
    }
    if (nInsertPoint > 0) {
        setCursorPosition(nInsertPoint);
    } else if (nInsertPoint < 0 && value().isText()) {
        const qsizetype blank = value().text().indexOf(u' ');
        setCursorPosition(blank >= 0 ? int(blank) + 1 : 0);
    }
    setlCanProcLookUp(true);
}

void xtxtbase::focusOutEvent(QFocusEvent* event)
{
    // Qt cannot refuse a focus change: a box that keeps the focus takes it back
    if (!valid())
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    xtxt::focusOutEvent(event);
}

void xtxtbase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        openlookup();
        event->accept();
        return;
    }
    xtxt::keyPressEvent(event);
}

} // namespace framework
