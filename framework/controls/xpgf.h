#pragma once
// The root page frame: no pages and no active page.

#include <QTabWidget>

namespace framework {

class xpgf : public QTabWidget {
    Q_OBJECT
public:
    explicit xpgf(QWidget* parent = nullptr) : QTabWidget(parent) {}
};

} // namespace framework
