#pragma once
// The standard timer, on the platform's timer: nothing of its own.

#include <QTimer>

namespace framework {

class xtimerstd : public QTimer {
    Q_OBJECT
public:
    explicit xtimerstd(QObject* parent = nullptr) : QTimer(parent) {}
};

} // namespace framework
