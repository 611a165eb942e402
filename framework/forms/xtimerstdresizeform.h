#pragma once
// The resize timer of a form: not running, 500 ms; its timeout is connected to
// nothing, so it does nothing of its own.

#include "framework/forms/xtimerstd.h"

namespace framework {

class xtimerstdresizeform : public xtimerstd {
    Q_OBJECT
public:
    explicit xtimerstdresizeform(QObject* parent = nullptr) : xtimerstd(parent) { setInterval(500); }
};

} // namespace framework
