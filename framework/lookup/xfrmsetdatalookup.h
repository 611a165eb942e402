#pragma once
// The form set of every code list: a read-only browse grid and a data form of
// bound boxes, tuned for picking. Opened from a data-bound box it is the box's
// picker (hidden for a check, shown for a choice) and hands the picked record back.

#include "framework/forms/xfrmsetdatastd.h"

#include <QPointer>

class QKeyEvent;
class QTableView;

namespace framework {

class xfrmsetdatalookup : public xfrmsetdatastd {
    Q_OBJECT
public:
    explicit xfrmsetdatalookup(platform::Database* db = nullptr, QObject* parent = nullptr);
    ~xfrmsetdatalookup() override;

    // The browse grid on frmBrowse; nullptr before the forms exist.
    QTableView* browsegrid() const { return browsegrid_.data(); }

    bool setstartmode() override;

protected:
    void createforms() override;
    // A code list puts its own grid (its record source) on frmBrowse here; by default
    // the standard grid over the form set's data source.
    virtual QTableView* makebrowsegrid(QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool browsekey(QKeyEvent* event);
    bool datakey(QKeyEvent* event);
    void watchrows();

    QPointer<QTableView> browsegrid_;
    QPointer<QObject> watchedModel_;
};

} // namespace framework
