/*
 * Hands the shared session to its base and, once the base has made the forms, fills the data
 * form's window background with its button colour.
 */
#include "framework/forms/xfrmsetdataprint.h"

#include "framework/forms/xfrmstd.h"

namespace framework {

xfrmsetdataprint::xfrmsetdataprint(QObject* parent) : xfrmsetdatastd(SharedSession{}, parent) {}

void xfrmsetdataprint::createforms()
{
    xfrmsetdatastd::createforms();
    if (xfrmstd* d = frmData()) {
        QPalette p = d->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        d->setPalette(p);
        d->setAutoFillBackground(true);
    }
}

} // namespace framework
