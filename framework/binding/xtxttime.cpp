#include "framework/binding/xtxttime.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/procs/InputMask.h"
#include "framework/procs/TextUtil.h"

using platform::Value;

namespace framework {

namespace {

platform::FieldDef timefield()
{
    platform::FieldDef f;
    f.name = QStringLiteral("time");
    f.type = platform::FieldType::Character;
    f.width = 4;
    return f;
}

} // namespace

xtxttime::xtxttime(QWidget* parent) : xtxtbase(parent)
{
    inputmask = QStringLiteral("99:99");
    format = QStringLiteral("R");
    // the line edit overwrites in place; entering selects the time to type over it
    setInputMask(QStringLiteral("99:99"));
    selectonentry = true;
}

std::optional<QString> xtxttime::complete(const QString& typed)
{
    QString t = TextUtil::trimBlanks(typed);
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    switch (t.size()) {
    case 4: break;
    case 3: t = u'0' + t; break;
    case 2: t += QStringLiteral("00"); break;
    case 1:
    case 0: t = QStringLiteral("0") + t + QStringLiteral("00"); break;
    default: return std::nullopt;
    }
    const int hours = t.left(2).toInt();
    const int minutes = t.right(2).toInt();
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return QStringLiteral("%1%2").arg(hours, 2, 10, QChar(u'0')).arg(minutes, 2, 10, QChar(u'0'));
}

QString xtxttime::digits() const
{
    // the line edit's own text drops the blanks of its mask: the shown text keeps them
    const InputMask::Result r = InputMask(inputmask, format).parse(displayText(), timefield());
    return r.ok() ? r.value->text() : displayText();
}

bool xtxttime::valid()
{
    // a box left as it was shown keeps its value
    if (!lUpdated())
        return true;
    const std::optional<QString> time = complete(digits());
    if (!time) {
        FrameworkContext::instance().sink()->waitwindow(QString::fromLatin1(InvalidTime), 0);
        interactivechange(Value(QString()));
        showvalue(value());
        return false;
    }
    if (value().text() != *time)
        interactivechange(Value(*time));
    showvalue(value());
    return true;
}

void xtxttime::showvalue(const Value& v)
{
    if (boundfield()) {
        xtxtbase::showvalue(v);
        return;
    }
    const QString shown = InputMask(inputmask, format).display(v.isText() ? v : Value(QString()), timefield());
    if (shown != displayText())
        setText(shown);
}

} // namespace framework
