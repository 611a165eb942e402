/*
 * Ties a check box to a yes/no question and to the caller's parameter object. The constructor
 * ticks the box from statuscode; later changes go from updateruledobjects through the callback to
 * clicked, which either answers and closes or puts the tick back. Enter takes a shorter way,
 * through eventFilter to confirm, and asks nothing.
 */
#include "shipments/zbirna/frminvstatus.h"

#include "framework/binding/xchkstd.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <functional>

namespace shipments {

using platform::Value;

namespace {

// The box tells the dialog when the clerk changed its tick; a tick put back from
// code while its own check runs only takes the value.
class StatusBox : public framework::xchkstd {
public:
    StatusBox(QWidget* parent, std::function<void(bool)> changed) : xchkstd(parent), changed_(std::move(changed)) {}
    bool updateruledobjects(framework::ValueArray&) override
    {
        const bool now = value().logical();
        // shown_ is the state last dealt with, so a call that finds the same tick asks no
        // question.
        if (now != shown_) {
            shown_ = now;
            changed_(now);
        }
        return true;
    }
    void putback(bool state)
    {
        // Set before the value, so that a check run by setvalue sees no change and does not ask
        // again.
        shown_ = state;
        setvalue(Value(state));
    }
    bool shown_ = false;

private:
    std::function<void(bool)> changed_;
};

} // namespace

frminvstatus::frminvstatus(DialogParameter& param, QWidget* parent) : QDialog(parent), param_(param)
{
    setObjectName(QStringLiteral("frminvstatus"));
    setWindowTitle(Caption);
    setModal(true);
    const Value start = param_.answer(u"statuscode");
    const bool posted = start.isLogical() && start.logical();
    auto* box = new StatusBox(this, [this](bool now) { clicked(now); });
    chk_ = box;
    chk_->setObjectName(QStringLiteral("chkstatus"));
    chk_->setText(QStringLiteral("Proknjižen"));
    chk_->Init(QString());
    // Goes through putback so that the starting tick is not taken for a click.
    box->putback(posted);
    chk_->setlUpdated(false);
    chk_->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(chk_);
    setMinimumWidth(260);
    chk_->setFocus();
}

void frminvstatus::clicked(bool posted)
{
    // The cast holds because the constructor puts nothing but a StatusBox into chk_.
    auto* box = static_cast<StatusBox*>(chk_);
    const int answer = framework::FrameworkContext::instance().sink()->messageBox(
        posted ? PostQuestion : UnpostQuestion, QuestionType, Caption);
    if (answer != AnswerYes) {
        // The box already shows the new state, so refusing means going back to its opposite.
        box->putback(!posted);
        return;
    }
    param_.setanswer(QStringLiteral("statuscode"), Value(posted));
    param_.setok(true);
    done(QDialog::Accepted);
}

void frminvstatus::confirm()
{
    param_.setanswer(QStringLiteral("statuscode"), Value(chk_->isChecked()));
    param_.setok(true);
    done(QDialog::Accepted);
}

void frminvstatus::cancel()
{
    param_.setok(false);
    done(QDialog::Rejected);
}

// QDialog calls this for Esc and for closing the window, so both take back ok.
void frminvstatus::reject()
{
    cancel();
}

bool frminvstatus::ask(DialogParameter& param, QWidget* parent)
{
    frminvstatus dialog(param, parent);
    dialog.exec();
    return param.ok();
}

bool frminvstatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chk_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier and is let through; with Ctrl, Shift or
        // Alt the key goes on to QDialog.
        if (!(key->modifiers() & ~Qt::KeypadModifier) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shipments
