#pragma once
// The root toolbar: caption "xtbr".

#include <QToolBar>

namespace framework {

class xtbr : public QToolBar {
    Q_OBJECT
public:
    explicit xtbr(QWidget* parent = nullptr) : QToolBar(parent) { setWindowTitle(QStringLiteral("xtbr")); }
};

} // namespace framework
