#pragma once
// The packet's records in a plain table, modal: the clerk may edit them and goes on
// by closing it.

#include <QDialog>

namespace platform {
class DataSession;
}

namespace interchange {

class TickGrid;

class RecordsDialog : public QDialog {
    Q_OBJECT
public:
    RecordsDialog(platform::DataSession* session, const QString& alias, QWidget* parent = nullptr);

    TickGrid* grid() const { return grid_; }

private:
    TickGrid* grid_;
};

} // namespace interchange
