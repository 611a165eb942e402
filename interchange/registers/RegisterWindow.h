#pragma once
// The window of a register: the period between two date boxes, "Kreiraj
// izvještaj" that fills the register cursor of the window's own data session for
// it, and the read-only grid browsegrid1 over that cursor, one column per cursor
// column headed by its name. F2 prints the cursor as it stands, the rows of the
// last run, or none before the first. The grid takes its saved geometry when the
// window opens and follows the window's right and bottom edges.

#include "framework/binding/xchkstd.h"
#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xlblstd.h"
#include "framework/forms/xfrmreport.h"
#include "framework/grid/xgrdstd.h"
#include "interchange/registers/PeriodDateBox.h"

#include <QPointer>

namespace interchange {

class RegisterWindow : public framework::xfrmreport {
    Q_OBJECT
public:
    struct Setup {
        QString name;        // the window's name in the settings profile
        QString caption;
        QString printForms;  // cobrasci
        QString alias;       // the register cursor
        QString periodLabel; // before the first date
    };

    explicit RegisterWindow(const Setup& setup, QWidget* parent = nullptr);

    PeriodDateBox* startdate;
    PeriodDateBox* enddate;
    framework::xlblstd* Label1;
    framework::xlblstd* Label2;
    framework::xcmdstddisable* runquery;
    framework::xgrdstd* browsegrid1;

    // "Kreiraj izvještaj": the register of the period into its cursor and the grid
    // over it again. A box that holds no date is told to the clerk and nothing runs.
    bool run();

protected:
    // The empty cursor of the window's opening, with a run's columns.
    virtual bool createregister(platform::DataSession& session, QString* error) = 0;
    // The rows of the period into the cursor.
    virtual bool fillregister(platform::DataSession& session, const QDate& from, const QDate& to,
                              QString* error) = 0;
    // Places a check box on the row under the period, after those placed before.
    framework::xchkstd* addoption(const QString& name, const QString& caption);

    void initsect1() override;
    void resizeEvent(QResizeEvent* event) override;
    // Shown, the window may be made as small as its period row: the grid shrinks with it.
    void showEvent(QShowEvent* event) override;

private:
    void anchorgrid();
    // Widens the grid's columns that cannot show their caption or the cells of the
    // rows read whole (up to a limit); none is made narrower.
    void fitcolumns();
    void tell(const QString& text) const;

    QString alias_;
    QString caption_;
    int optionsRight_ = 0;   // where the next option goes; 0 before the first
    int rightMargin_ = 0;
    int bottomMargin_ = 0;
    bool anchored_ = false;
};

} // namespace interchange
