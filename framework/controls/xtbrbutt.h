#pragma once
// The root toolbar button: caption "X".

#include <QToolButton>

namespace framework {

class xtbrbutt : public QToolButton {
    Q_OBJECT
public:
    explicit xtbrbutt(QWidget* parent = nullptr) : QToolButton(parent) { setText(QStringLiteral("X")); }
};

} // namespace framework
