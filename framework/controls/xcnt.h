#pragma once
// The root container: no border.

#include <QFrame>

namespace framework {

class xcnt : public QFrame {
    Q_OBJECT
public:
    explicit xcnt(QWidget* parent = nullptr) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }
};

} // namespace framework
