#pragma once
// The root grid: no deletion-mark column (no row header).

#include <QHeaderView>
#include <QTableView>

namespace framework {

class xgrd : public QTableView {
    Q_OBJECT
public:
    explicit xgrd(QWidget* parent = nullptr) : QTableView(parent) { verticalHeader()->hide(); }
};

} // namespace framework
