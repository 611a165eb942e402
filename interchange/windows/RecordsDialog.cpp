/*
 * Puts an editable grid over the cursor named by alias, which also serves as the window title,
 * with a single closing button below.
 */
#include "interchange/windows/RecordsDialog.h"

#include "interchange/windows/TickGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace interchange {

RecordsDialog::RecordsDialog(platform::DataSession* session, const QString& alias, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("recordsdialog"));
    setWindowTitle(alias);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    grid_ = new TickGrid(session, alias, this);
    grid_->setObjectName(QStringLiteral("browsegrid"));
    grid_->seteditable(true);
    grid_->Init();
    v->addWidget(grid_, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zatvori"));
    // Qt gives Close the reject role, so the button arrives as rejected() and exec() returns
    // Rejected; that says only that the dialog was closed, not that edits were undone.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(box);
    resize(760, 420);
}

} // namespace interchange
