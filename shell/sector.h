#pragma once
// The dialog "Odaberite područje rada", a stub for choosing a working area: a
// modal dialog in a data session of its own (the SET block without a current
// database) whose list shows the members of `sectordata` (two empty windows, shown
// by their empty captions, and the texts "Item 1" to "Item 3"). "OK", "Cancel" and
// Esc close it; it has no result. Nothing opens it.

#include "platform/db/DataSession.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace platform {
class Database;
}

namespace framework {
class xcmdstd;
class xlststd;
}

namespace shell {

class sector : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Odaberite područje rada");

    // A member of the collection: a window or a text.
    struct Member {
        QPointer<QWidget> window;
        QString text;
    };

    // On the context's database when none is given.
    explicit sector(platform::Database* db = nullptr, QWidget* parent = nullptr);
    ~sector() override;

    // nullptr without a database.
    platform::DataSession* datasession() const { return session_.get(); }
    const QList<Member>& sectordata() const { return sectordata_; }
    framework::xlststd* list() const { return list_; }
    framework::xcmdstd* okbutton() const { return ok_; }
    framework::xcmdstd* cancelbutton() const { return cancel_; }

    // Shows the dialog modally until it closes.
    static void ask(platform::Database* db = nullptr, QWidget* parent = nullptr);

    void done(int result) override;

private:
    std::unique_ptr<platform::DataSession> session_;
    QList<Member> sectordata_;
    framework::xlststd* list_;
    framework::xcmdstd* ok_;
    framework::xcmdstd* cancel_;
};

} // namespace shell
