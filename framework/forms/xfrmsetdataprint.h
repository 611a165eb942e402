#pragma once
// The browse/data form set in the application's shared data session: its session
// settings and its reference-counted opens act on that session, which stays when
// the form set goes. Its data form takes the style's three-dimensional face as its
// background.

#include "framework/forms/xfrmsetdatastd.h"

namespace framework {

class xfrmsetdataprint : public xfrmsetdatastd {
    Q_OBJECT
public:
    explicit xfrmsetdataprint(QObject* parent = nullptr);

protected:
    void createforms() override;
};

} // namespace framework
