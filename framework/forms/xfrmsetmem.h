#pragma once
// The root single-form form set: one member form Form1 of the plain tool form
// class, caption "Form1", working in the application's shared data session. The
// form set owns its form; it goes when the form set goes.

#include <QObject>
#include <QPointer>

namespace platform {
class DataSession;
}

namespace framework {

class xfrmstm;

class xfrmsetmem : public QObject {
    Q_OBJECT
public:
    explicit xfrmsetmem(QObject* parent = nullptr);
    ~xfrmsetmem() override;

    xfrmstm* Form1() const { return form1_.data(); }
    // The shared data session (FrameworkContext::defaultSession); nullptr without a
    // database.
    platform::DataSession* datasession() const;

protected:
    // Deletes the form later (with its subwindow).
    void destroyform();

private:
    QPointer<xfrmstm> form1_;
};

} // namespace framework
