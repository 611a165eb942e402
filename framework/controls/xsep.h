#pragma once
// The root toolbar separator.

#include <QFrame>

namespace framework {

class xsep : public QFrame {
    Q_OBJECT
public:
    explicit xsep(QWidget* parent = nullptr) : QFrame(parent) { setFrameShape(QFrame::VLine); }
};

} // namespace framework
