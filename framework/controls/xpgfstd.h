#pragma once
// The standard page frame: pages in tabs. It passes the release of linked objects
// on to its pages' controls and refreshes its pages on the form's refresh.

#include "framework/core/CallerLink.h"
#include "framework/core/LinkedObjectHolder.h"
#include "framework/core/Refreshable.h"
#include "framework/core/ResizeModeSetting.h"
#include "framework/controls/xpgf.h"

namespace framework {

class xpgfstd : public xpgf, public ResizeModeSetting, public CallerLink, public LinkedObjectHolder, public Refreshable {
    Q_OBJECT
public:
    explicit xpgfstd(QWidget* parent = nullptr) : xpgf(parent) {}

    QPointer<QObject> oLinkedObject;

    // The pages' own holders, then every control on each page in page order, then
    // what the frame itself holds.
    void releaselinkedobject() override;
    // Every page in page order, then the frame.
    void refreshme() override;
    // A page was refreshed (tests and business pages watch it).
    Q_SIGNAL void pagerefreshed(int index);

    QPointer<QObject>* linkslot(const QString& mode) override;
};

} // namespace framework
