#pragma once
// The report engine as the print manager drives it: opened for one print form,
// it prints or previews it once and is released.

#include <QString>

namespace framework {

class PrintEngine {
public:
    virtual ~PrintEngine() = default;
    // Prints (or previews) the print form; false and the reason, in Croatian, when
    // nothing was printed.
    virtual bool printdocument(QString* error) = 0;
};

} // namespace framework
