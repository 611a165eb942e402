#pragma once
// The root command button: caption "xcmd".

#include <QPushButton>

namespace framework {

class xcmd : public QPushButton {
    Q_OBJECT
public:
    explicit xcmd(QWidget* parent = nullptr) : QPushButton(parent) { setText(QStringLiteral("xcmd")); }
};

} // namespace framework
