/*
 * Leaving the box runs tidy(), which reads the text through parse() and either rewrites it with
 * setdate() or turns it red; the next keystroke turns it black again.
 */
#include "interchange/registers/PeriodDateBox.h"

#include <QRegularExpression>

namespace interchange {

PeriodDateBox::PeriodDateBox(QWidget* parent) : xtxtstd(parent)
{
    setMaxLength(10);
    connect(this, &QLineEdit::editingFinished, this, &PeriodDateBox::tidy);
    connect(this, &QLineEdit::textEdited, this, [this] { showcolor(Qt::black); });
}

std::optional<QDate> PeriodDateBox::parse(const QString& text)
{
    // Each separator is matched on its own, so "1.2-2024" is accepted and redrawn as 01-02-2024.
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})[-./](\\d{1,2})[-./](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The captures come as day, month, year and QDate wants them reversed; "31-02-2024" fits the
    // pattern but gives an invalid date, so it counts as none.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> PeriodDateBox::date() const
{
    return parse(text());
}

void PeriodDateBox::setdate(const QDate& date)
{
    setText(date.toString(QString::fromLatin1(Format)));
    showcolor(Qt::black);
}

void PeriodDateBox::tidy()
{
    if (const auto d = date())
        setdate(*d);
    else
        showcolor(Qt::red);
}

void PeriodDateBox::showcolor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

} // namespace interchange
