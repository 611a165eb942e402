#pragma once
// The root spinner.

#include <QAbstractSpinBox>

namespace framework {

class xspn : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit xspn(QWidget* parent = nullptr) : QAbstractSpinBox(parent) {}
};

} // namespace framework
