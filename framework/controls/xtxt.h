#pragma once
// The root text box.

#include <QLineEdit>

namespace framework {

class xtxt : public QLineEdit {
    Q_OBJECT
public:
    explicit xtxt(QWidget* parent = nullptr) : QLineEdit(parent) {}
};

} // namespace framework
