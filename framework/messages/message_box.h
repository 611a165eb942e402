#pragma once
// The program's own message box: Croatian buttons, the platform's message-box type
// bits (buttons = type AND 7, icon = type AND 112, default button = type AND 768)
// and its answer codes; -1 when the box is closed without a button.
//
// A box can be built and answered from code without showing it: inspect buttons(),
// defaultButton() and the message, then press(), pressEnter(), pressEscape() or
// closeBox() and read answer(). messagebox2() shows it modally.

#include "framework/messages/mb_button.h"
#include "platform/db/SessionSettings.h"
#include "platform/value/Value.h"

#include <QDialog>
#include <QList>

class QLabel;

namespace framework {

class message_box : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IconStop = 16, IconQuestion = 32, IconExclamation = 48, IconInformation = 64,
        DefaultButton2 = 256, DefaultButton3 = 512, NoDefault = 768,
    };
    static constexpr int MaxMessage = 254;

    // The box as messagebox2 builds it; a negative maxMessage shows the whole message.
    message_box(const QString& message, int type, const QString& title, QWidget* parent = nullptr,
                int maxMessage = MaxMessage);

    // Shows the box modally and returns the answer. A message that is no text shows its
    // text form, a type that is no number counts as 0, a title that is no text gives
    // an empty caption; the timeout is accepted and ignored.
    static int messagebox2(const platform::Value& message = {}, const platform::Value& type = {},
                           const platform::Value& title = {}, const platform::Value& timeout = {},
                           QWidget* parent = nullptr);
    // Shows a built box modally and returns its answer.
    int ask();

    // The arguments as messagebox2 takes them.
    static QString messageOf(const platform::Value& message,
                             const platform::SessionSettings& settings = platform::SessionSettings::setBlock());
    static int typeOf(const platform::Value& type);
    static QString titleOf(const platform::Value& title);

    int type() const { return type_; }
    // -1 until a button is pressed.
    int answer() const { return answer_; }

    // The buttons from left to right.
    const QList<mb_button*>& buttons() const { return buttons_; }
    mb_button* button(int code) const;
    // The default button (Enter presses it); null when the type names none.
    mb_button* defaultButton() const { return default_; }
    // "Odustani", which Esc presses; null when the row has none.
    mb_button* cancelButton() const { return button(mb_button::Cancel); }
    // The shown message; empty when the text area is hidden.
    QString shownMessage() const;
    // "Stop_sign.ico", "Question_mark.ico", "Exclamation_point.ico",
    // "Information_icon.ico", or empty when no icon is shown.
    QString iconName() const { return iconName_; }

    // What the clerk can do: press a button by its code (false when the row has
    // none), press Enter (false when there is no default button), press Esc (false
    // when there is no "Odustani": the box stays open), or close the box.
    bool press(int code);
    bool pressEnter();
    bool pressEscape();
    void closeBox();

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void answerWith(int code);

    int type_ = 0;
    int answer_ = -1;
    QList<mb_button*> buttons_;
    mb_button* default_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QString iconName_;
};

} // namespace framework
