#pragma once
// The root combo box.

#include <QComboBox>

namespace framework {

class xcbo : public QComboBox {
    Q_OBJECT
public:
    explicit xcbo(QWidget* parent = nullptr) : QComboBox(parent) {}
};

} // namespace framework
