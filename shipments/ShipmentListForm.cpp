/*
 * Builds the list grid over a cursor alias and ties it to the data form, which is refreshed when
 * the current row changes. Tasks go on to the framework's form, except that NEW can be stopped
 * before it and SETSTATUS is followed by the status callback. The grid is null until build has
 * run.
 */
#include "shipments/ShipmentListForm.h"

#include "shipments/ShipmentListStyle.h"
#include "shipments/ShipmentStatusSteps.h"

#include "framework/forms/FormTaskDispatcher.h"
#include "framework/grid/xgrdstd.h"
#include "platform/db/Cursor.h"

#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace shipments {

ShipmentListForm::ShipmentListForm(QWidget* parent) : xfrmstd(parent)
{
}

void ShipmentListForm::build(const QString& alias)
{
    // A second call changes nothing, so the alias of the first one stays.
    if (grid_)
        return;
    grid_ = new framework::xgrdstd(this);
    grid_->setObjectName(QStringLiteral("browsegrid"));
    grid_->recordsource = alias;
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt gives a view its selection model together with its model, so the connection below has to
    // wait until the grid is set up.
    grid_->Init();
    grid_->setrowstyle(&ShipmentListStyle::rowstyle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    resize(760, 360);
    // the grid moves the rows that follow first; the data form then shows them
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // A move between columns of one row is ignored, and so is the loss of the current
                // row.
                if (!current.isValid() || (previous.isValid() && previous.row() == current.row()))
                    return;
                if (odetailform && !odetailform->isreleased())
                    odetailform->refreshform();
            });
}

bool ShipmentListForm::exectask(const QString& tcTaskName, const framework::xParameters& taTaskParam)
{
    // The refused task returns true and never reaches the framework's form.
    if (tcTaskName == u"NEW" && !ladds)
        return true;
    const bool ok = xfrmstd::exectask(tcTaskName, taTaskParam);
    // The dialog does not depend on the framework's result, which is still what the caller gets.
    // The release check comes after the framework call because the task may have closed the form.
    if (tcTaskName == u"SETSTATUS" && setstatus && !isreleased())
        setstatus(cscope);
    return ok;
}

} // namespace shipments
