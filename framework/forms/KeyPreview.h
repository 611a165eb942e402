#pragma once
// Key preview of the standard forms. One filter on the application sees every key
// press before its receiver; when the receiver is a control of a form with
// `keypreview` on, the form's key handling runs first and the control gets the key
// only when the form did not take it. The form's own handling then passes the key
// over, so it runs once per key. A key for a widget in another window (a dialog
// placed on the form included) or for a disabled control is left alone. A key that
// a form's key table names is taken from the shortcuts before they see it.

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace framework {

class xfrmstd;

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the running application, once.
    static void install();
    // The form that previews the keys of `receiver`: the nearest standard form above
    // it in the same window, when its key preview is on; nullptr for a form itself,
    // a widget in another window or a disabled one.
    static xfrmstd* previewingform(QWidget* receiver);
    // The standard form that a key for `receiver` belongs to: the receiver itself or
    // the nearest one above it in the same window; nullptr for none.
    static xfrmstd* claimingform(QWidget* receiver);
    // True while a key that `form` has already seen goes on to its control and up.
    static bool previewed(const QKeyEvent* event, const xfrmstd* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyPreview(QObject* parent);
    // The platform carries a key that no widget accepted on from the receiver's parent;
    // after our own delivery those steps were done already and are passed over.
    bool passover(QObject* watched, QEvent* event);

    struct Delivery {
        const QEvent* event;
        QPointer<xfrmstd> form;
    };
    QList<Delivery> delivering_;
    const QEvent* passed_ = nullptr;
    QPointer<QWidget> passNext_;
};

} // namespace framework
