#pragma once
// The root shape.

#include <QFrame>

namespace framework {

class xshp : public QFrame {
    Q_OBJECT
public:
    explicit xshp(QWidget* parent = nullptr) : QFrame(parent) { setFrameShape(QFrame::Box); }
};

} // namespace framework
