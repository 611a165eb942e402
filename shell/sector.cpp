/*
 * The constructor assembles the whole dialog in order: an optional private session, the
 * collection, the list filled from that collection, then the two buttons. The button handlers go
 * through accept() and reject(), which both end in done(), as Esc does, so the override there
 * covers these ways of closing.
 */
#include "shell/sector.h"

#include "framework/controls/xcmdstd.h"
#include "framework/controls/xlststd.h"
#include "framework/forms/FrameworkContext.h"
#include "platform/db/Database.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace shell {

sector::sector(platform::Database* db, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sector"));
    setWindowTitle(Caption);
    setModal(true);
    if (!db)
        db = framework::FrameworkContext::instance().database();
    if (db)
        session_ = std::make_unique<platform::DataSession>(*db, platform::SessionSettings::setBlock(false));

    for (int i = 0; i < 2; ++i) {
        // The dialog is the parent and deletes these windows with itself; Qt::Window keeps them
        // from being drawn inside it.
        auto* w = new QWidget(this, Qt::Window);
        w->setWindowTitle(QString());
        sectordata_.append({w, QString()});
    }
    for (int i = 1; i <= 3; ++i)
        sectordata_.append({nullptr, QStringLiteral("Item %1").arg(i)});

    list_ = new framework::xlststd(this);
    // A window's caption takes precedence over the text. List rows follow the collection's order:
    // rows 0 and 1 are blank and row 2 is "Item 1".
    for (const Member& m : std::as_const(sectordata_))
        list_->addItem(m.window ? m.window->windowTitle() : m.text);

    ok_ = new framework::xcmdstd(this);
    ok_->setText(QStringLiteral("&OK"));
    ok_->Init();
    cancel_ = new framework::xcmdstd(this);
    cancel_->lprofile = false;
    cancel_->setText(QStringLiteral("&Cancel"));
    ok_->setonclick([this] {
        accept();
        return true;
    });
    cancel_->setonclick([this] {
        reject();
        return true;
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
}

sector::~sector() = default;

void sector::ask(platform::Database* db, QWidget* parent)
{
    sector d(db, parent);
    d.exec();
}

void sector::done(int result)
{
    ok_->release();
    QDialog::done(result);
}

} // namespace shell
