/*
 * Decodes a type number into icon, button row and default button, and builds the dialog from them
 * in the constructor. ask() runs it modally and returns the stored answer rather than the dialog's
 * own result. Every button click ends in answerWith(), which records the code before closing;
 * closing otherwise goes through reject(), leaving the answer as it stands. The press functions
 * click the real buttons, so code and user take the same path. messagebox2() first converts
 * loosely typed values into valid arguments.
 */
#include "framework/messages/message_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QStyle>
#include <QVBoxLayout>

namespace framework {

using platform::Value;

namespace {

struct ButtonRow {
    const char* name;
    QList<int> codes;
};

// Picks the row from the low three bits. Type 292 is 4 + 32 + 256: "Da" and "Ne", the question
// icon, and the second button, "Ne", as default.
ButtonRow rowOf(int buttons)
{
    switch (buttons) {
    case 1: return {"btg_ok_cancel", {mb_button::Ok, mb_button::Cancel}};
    case 2: return {"btg_abort_retry_ignore", {mb_button::Abort, mb_button::Retry, mb_button::Ignore}};
    case 3: return {"btg_yes_no_cancel", {mb_button::Yes, mb_button::No, mb_button::Cancel}};
    case 4: return {"btg_yes_no", {mb_button::Yes, mb_button::No}};
    case 5: return {"btg_retry_cancel", {mb_button::Retry, mb_button::Cancel}};
    case 6: return {"btg_yes", {mb_button::Yes}};
    case 7: return {"btg_no", {mb_button::No}};
    default: return {"btg_ok", {mb_button::Ok}};
    }
}

} // namespace

message_box::message_box(const QString& message, int type, const QString& title, QWidget* parent,
                         int maxMessage)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      type_(type)
{
    setObjectName(QStringLiteral("message_box"));
    setModal(true);
    setWindowTitle(title);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("imgIcon"));
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    // The icon field is compared as a whole, so a combination such as 80 matches no case and shows
    // no icon.
    switch (type & 112) {
    case IconStop: iconName_ = QStringLiteral("Stop_sign.ico"); pixmap = QStyle::SP_MessageBoxCritical; break;
    case IconQuestion: iconName_ = QStringLiteral("Question_mark.ico"); pixmap = QStyle::SP_MessageBoxQuestion; break;
    case IconExclamation: iconName_ = QStringLiteral("Exclamation_point.ico"); pixmap = QStyle::SP_MessageBoxWarning; break;
    case IconInformation: iconName_ = QStringLiteral("Information_icon.ico"); break;
    default: break;
    }
    // The picture comes from the current style; the icon name is only kept for iconName() and as
    // the sign that there is an icon.
    if (!iconName_.isEmpty())
        icon_->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(32, 32));
    icon_->setVisible(!iconName_.isEmpty());

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("MessageText"));
    text_->setTextFormat(Qt::PlainText);   // the message is never read as markup
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setMinimumWidth(200);
    text_->setMaximumWidth(480);
    // A negative limit must be caught here, and 0 would cut the message to nothing.
    text_->setText(maxMessage < 0 ? message : message.left(maxMessage));
    text_->setVisible(!message.isEmpty());

    auto* top = new QHBoxLayout;
    top->addWidget(icon_, 0, Qt::AlignTop);
    top->addWidget(text_, 1);

    // The mask leaves 0 to 7, all of which rowOf() covers, so there is always at least one button.
    const ButtonRow row = rowOf(type & 7);
    auto* rowBox = new QWidget(this);
    rowBox->setObjectName(QString::fromLatin1(row.name));
    auto* rowLayout = new QHBoxLayout(rowBox);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch();
    for (int code : row.codes) {
        auto* b = new mb_button(code, rowBox);
        // The code is captured by value because the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, code] { answerWith(code); });
        rowLayout->addWidget(b);
        buttons_.append(b);
    }
    rowLayout->addStretch();

    // 0, 256 or 512 name the first, second or third button; 768 or a button the row
    // lacks name none; the single "Da" and "Ne" rows have no default
    if ((type & 7) < 6) {
        // 256 / 256 gives index 1, the second button. 768 gives 3, beyond even the longest row, so
        // default_ stays null.
        const int nth = (type & 768) / 256;
        if (nth < buttons_.size())
            default_ = buttons_[nth];
    }
    for (mb_button* b : buttons_)
        b->setAutoDefault(true);
    if (default_) {
        default_->setDefault(true);
        default_->setFocus();
    }

    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to its layout's preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(rowBox);
}

int message_box::messagebox2(const Value& message, const Value& type, const Value& title, const Value&,
                             QWidget* parent)
{
    // No limit is passed here, so the message is cut at MaxMessage characters.
    message_box box(messageOf(message), typeOf(type), titleOf(title), parent);
    return box.ask();
}

int message_box::ask()
{
    exec();
    return answer_;
}

QString message_box::messageOf(const Value& message, const platform::SessionSettings& settings)
{
    return message.isText() ? message.text() : settings.toText(message);
}

int message_box::typeOf(const Value& type)
{
    if (!type.isNumber())
        return 0;
    // Fractions are dropped and more than 18 integer digits count as 0, since every 18-digit
    // number fits a 64-bit integer. 36.9 gives 36, and 1060 also gives 36 after the mask.
    const platform::Decimal n = type.number().truncate(0);
    if (n.integerDigits() > 18)
        return 0;
    // only the low ten bits carry buttons, icon and default button
    return int(n.toInt64() & 1023);
}

QString message_box::titleOf(const Value& title)
{
    return title.isText() ? title.text() : QString();
}

mb_button* message_box::button(int code) const
{
    for (mb_button* b : buttons_)
        if (b->i_rtnvalue() == code)
            return b;
    return nullptr;
}

QString message_box::shownMessage() const
{
    // isHidden() tells whether the label was hidden on purpose; isVisible() would be false for any
    // box not yet shown.
    return text_->isHidden() ? QString() : text_->text();
}

bool message_box::press(int code)
{
    mb_button* b = button(code);
    if (!b)
        return false;
    // click() runs the connected handler, so the answer is set on return. A disabled button would
    // ignore it.
    b->click();
    return true;
}

bool message_box::pressEnter()
{
    if (!default_)
        return false;
    default_->click();
    return true;
}

bool message_box::pressEscape()
{
    return press(mb_button::Cancel);
}

void message_box::closeBox()
{
    reject();
}

void message_box::reject()
{
    // the close box answers -1; a pressed button has answered already
    QDialog::done(answer_);
}

void message_box::answerWith(int code)
{
    // Stored before done(), because ask() reads it as soon as the modal loop ends.
    answer_ = code;
    QDialog::done(code);
}

void message_box::keyPressEvent(QKeyEvent* event)
{
    // Plain Esc must not reach QDialog, which would call reject() and close a box that has no
    // "Odustani".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        pressEscape();   // without "Odustani" Esc does nothing
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void message_box::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window without a title is named after the program by the platform; a box
    // without a caption shows a blank one.
    if (windowTitle().isEmpty())
        if (QWindow* w = windowHandle())
            w->setTitle(QStringLiteral(" "));
    // Centring waits until the base has handled the show event, and uses the screen area left free
    // by task bars.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    if (default_)
        default_->setFocus(Qt::OtherFocusReason);
}

} // namespace framework
