#pragma once
// The root line.

#include <QFrame>

namespace framework {

class xlin : public QFrame {
    Q_OBJECT
public:
    explicit xlin(QWidget* parent = nullptr) : QFrame(parent) { setFrameShape(QFrame::HLine); }
};

} // namespace framework
