#pragma once
// A button of the program's message box: it carries its answer code, and a click
// hands the code to its box.

#include <QPushButton>

namespace framework {

class mb_button : public QPushButton {
    Q_OBJECT
public:
    // Answer codes, the same as the platform's message box.
    enum : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    // The button of an answer code (1..7) with its Croatian caption and access key.
    explicit mb_button(int code, QWidget* parent = nullptr);

    int i_rtnvalue() const { return i_rtnvalue_; }
    // The caption without its access-key mark ("Odbaci").
    QString caption() const { return caption_; }
    // The access key, or a null character ("U redu", "Odustani").
    QChar accessKey() const { return accessKey_; }

    // Caption and access key of an answer code; an empty caption for an unknown code.
    static QString captionOf(int code);
    static QChar accessKeyOf(int code);

private:
    int i_rtnvalue_ = Ok;
    QString caption_;
    QChar accessKey_;
};

} // namespace framework
