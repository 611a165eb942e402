#pragma once
// The root label: caption "xlbl".

#include <QLabel>

namespace framework {

class xlbl : public QLabel {
    Q_OBJECT
public:
    explicit xlbl(QWidget* parent = nullptr) : QLabel(parent) { setText(QStringLiteral("xlbl")); }
};

} // namespace framework
