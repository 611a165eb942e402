/*
 * Builds the data form of one variant from the box table that fits its road or air family. The
 * constructor prepares the layout with the variant's changes and rule texts, and build later
 * places the rows above and inside the page frame; lookups by name go through the same layout
 * class. After a save or revert the header source is put back to browsing. Showing and hiding the
 * form also governs the maximised state of its window and of the list's window.
 */
#include "shipments/SingleShipmentDataForm.h"

#include "framework/controls/xpgfstd.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/grid/xgrdstdmemo.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace shipments {

using platform::Value;

// The variant is kept by reference and must outlive the form. The function given to the layout
// completes bare rule names with what only the variant knows: with a forwarderWidth of 40,
// ForeignForwarderBox would become ForeignForwarderBox(40). A rule that already has an argument
// matches none of the names and passes unchanged.
SingleShipmentDataForm::SingleShipmentDataForm(const SingleShipmentVariant& variant, QWidget* parent)
    : xfrmstd(parent), v_(variant), layout_(SingleShipmentBoxes::rows(variant.air), variant.boxChanges,
                                            [&variant](const QString& rule) {
                                                if (rule == u"ForeignForwarderBox")
                                                    return QStringLiteral("ForeignForwarderBox(%1)")
                                                        .arg(variant.forwarderWidth);
                                                if (rule == u"SchemeBox")
                                                    return QStringLiteral("SchemeBox(%1)")
                                                        .arg(QLatin1StringView(variant.formSet));
                                                // Only the air variant changes this rule; on the
                                                // road form the bare name goes through.
                                                if (rule == u"CustomsBox" && variant.air)
                                                    return QStringLiteral("CustomsBox(AIR)");
                                                return rule;
                                            })
{
    layout_.ldocumentmark = v_.documentMark;
    layout_.lgoodssummary = true;
}

QString SingleShipmentDataForm::captionfor(const ShipmentBoxRow& row) const
{
    return layout_.captionfor(row);
}

QString SingleShipmentDataForm::namefor(const ShipmentBoxRow& row) const
{
    return layout_.namefor(row);
}

QString SingleShipmentDataForm::rulefor(const ShipmentBoxRow& row) const
{
    return layout_.rulefor(row);
}

void SingleShipmentDataForm::build()
{
    // A second call would create every box and page again, so it returns at once.
    if (built_)
        return;
    built_ = true;
    auto* layout = new QVBoxLayout(this);
    // Page 0 goes into the form's own layout before the page frame is added, which puts those
    // boxes above it.
    layout_.place(0, this, layout);
    pageframe_ = new framework::xpgfstd(this);
    pageframe_->setObjectName(QStringLiteral("pageframe1"));
    // The numbers must match the page numbers in the rows, which start at 1, while the captions
    // count from 0: page 2 takes PageCaptions[1], "Roba".
    for (int p = 1; p <= 3; ++p) {
        auto* page = new QWidget(pageframe_);
        page->setObjectName(QStringLiteral("Page%1").arg(p));
        layout_.place(p, page);
        pageframe_->addTab(page, QString::fromUtf8(SingleShipmentBoxes::PageCaptions[p - 1]));
    }
    layout->addWidget(pageframe_, 1);
    // a page shown draws its grids again (it does not read them again)
    connect(pageframe_, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no page is current, and widget then gives null.
        if (QWidget* page = pageframe_->widget(index))
            for (framework::xgrdstdmemo* g : page->findChildren<framework::xgrdstdmemo*>())
                g->viewport()->update();
    });
    resize(sizeHint());
}

QWidget* SingleShipmentDataForm::control(QStringView name) const
{
    return ShipmentBoxLayout::control(this, name);
}

QString SingleShipmentDataForm::captionof(QStringView box) const
{
    return ShipmentBoxLayout::captionof(this, box);
}

// Sets the mode and the navigation permission of the header source only. Without a form set there
// is nothing to set.
void SingleShipmentDataForm::headerbrowse()
{
    if (framework::xfrmsetdatastd* fs = formset()) {
        fs->setdatasourceprop(QStringLiteral("ZBPOS_Z"), QStringLiteral("NDATAMANMODE"), Value(0));
        fs->setdatasourceprop(QStringLiteral("ZBPOS_Z"), QStringLiteral("LCANNAVIGATE"), Value(true));
    }
}

bool SingleShipmentDataForm::aftersave(const QString& tcAlias)
{
    (void)tcAlias;
    headerbrowse();
    return true;
}

bool SingleShipmentDataForm::afterrevert(const QString& tcAlias)
{
    (void)tcAlias;
    headerbrowse();
    return true;
}

void SingleShipmentDataForm::showEvent(QShowEvent* event)
{
    xfrmstd::showEvent(event);
    // once its window has been placed and sized
    if (v_.maximised)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call is queued, so the window may have been hidden or maximised by the time
                // it runs and its state is checked again. Since this form is the context object,
                // the call is dropped if the form is destroyed first.
                if (QMdiSubWindow* sw = subwindow(); sw && sw->isVisible() && !sw->isMaximized())
                    sw->showMaximized();
            },
            Qt::QueuedConnection);
}

void SingleShipmentDataForm::hideEvent(QHideEvent* event)
{
    // the list shown instead keeps its own size, not the one this form had
    if (QMdiSubWindow* sw = subwindow(); v_.maximised && sw) {
        // Clears only the maximised bit and leaves the other window states as they are.
        sw->setWindowState(sw->windowState() & ~Qt::WindowMaximized);
        // The list's window is changed only when it is visible and maximised, so a list in its
        // normal size is not touched.
        if (framework::xfrmsetdatastd* fs = formset())
            if (framework::xfrmstd* list = fs->frmBrowse())
                if (QMdiSubWindow* lw = list->subwindow(); lw && lw->isVisible() && lw->isMaximized())
                    lw->showNormal();
    }
    xfrmstd::hideEvent(event);
}

} // namespace shipments
