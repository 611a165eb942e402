#pragma once
// The root check box: caption "xchk".

#include <QCheckBox>

namespace framework {

class xchk : public QCheckBox {
    Q_OBJECT
public:
    explicit xchk(QWidget* parent = nullptr) : QCheckBox(parent) { setText(QStringLiteral("xchk")); }
};

} // namespace framework
