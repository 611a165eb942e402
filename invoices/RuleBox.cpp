/*
 * Links a text box to the rules of its document by passing accepted values and check results to
 * the form set, if that is a BoxRuleHost. A box without a form or such a host works without rules.
 */
#include "invoices/RuleBox.h"

#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "invoices/BoxRuleHost.h"

#include <QPointer>

namespace invoices {

namespace {

BoxRuleHost* hostof(const framework::DataBoundControl& box)
{
    framework::xfrmstd* form = box.thisform();
    return form ? dynamic_cast<BoxRuleHost*>(form->formset()) : nullptr;
}

} // namespace

RuleBox::RuleBox(QWidget* parent, const QString& nadField) : PartnerBox(parent, nadField) {}

platform::Record RuleBox::pickof(const framework::ValueArray& laData)
{
    platform::Record r;
    // Row 0 holds names and row 1 the values; with fewer rows nothing was picked and the record
    // stays empty. Further rows are ignored.
    if (laData.rows() < 2)
        return r;
    for (int c = 0; c < laData.cols(); ++c) {
        const platform::Value& name = laData.at(0, c);
        if (name.isText() && !name.text().trimmed().isEmpty())
            r.add(name.text().trimmed(), laData.at(1, c));
    }
    return r;
}

bool RuleBox::updateruledobjects(framework::ValueArray& laData)
{
    if (!cnadfield.trimmed().isEmpty())
        writenad(laData);
    if (BoxRuleHost* host = hostof(*this))
        host->boxaccepted(*this, pickof(laData));
    return true;
}

bool RuleBox::procdataentry()
{
    // The check can end with this box destroyed; the guarded pointer then turns null and the host
    // is not called.
    QPointer<QWidget> self(this);
    const bool ok = PartnerBox::procdataentry();
    if (self)
        if (BoxRuleHost* host = hostof(*this))
            host->boxchecked(*this, ok);
    return ok;
}

} // namespace invoices
