#pragma once
// The base of the register windows: a stand-alone standard data form with a
// private data session (SET block, the database `data` current) that prints the
// cursor it builds through F2 and the print manager, and that never refuses to
// close.

#include "framework/forms/xfrmstd.h"

namespace framework {

class xfrmreport : public xfrmstd {
    Q_OBJECT
public:
    explicit xfrmreport(QWidget* parent = nullptr);

    // Clears the edited flag first: a register window always closes.
    bool queryunload(bool fromUser = true) override;
};

} // namespace framework
