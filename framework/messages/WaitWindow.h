#pragma once
// The wait window: a short notice in a small frame at the top right of the active
// window. It takes no focus and asks nothing; the next key or click takes it away.
// Shown with a wait, the caller waits until the time is up or a key or click comes.

#include <QLabel>
#include <QPointer>

class QEventLoop;
class QTimer;

namespace framework {

class WaitWindow : public QLabel {
    Q_OBJECT
public:
    // Ends a notice that does not wait at the latest after this long.
    static constexpr int ShownAtMostMs = 5000;

    // Shows the text over `anchor` (the active window when null); `seconds` > 0 waits.
    static void notice(const QString& text, double seconds, QWidget* anchor = nullptr);
    // The notice on view; nullptr when none is.
    static WaitWindow* shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WaitWindow();
    void place(QWidget* anchor);
    void finish();

    QPointer<QEventLoop> wait_;
    QTimer* end_;
};

} // namespace framework
