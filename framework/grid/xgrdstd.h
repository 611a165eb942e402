#pragma once
// The grid of every browse form: columns built from its record source at start
// (one per field, captioned from the database), rows read lazily page by page,
// a header click orders by the field's tag, the current row and the alias's
// record pointer follow each other, the form set's child tables follow the row,
// and its geometry and its columns' go to the settings profile on release.

#include "framework/core/CallerLink.h"
#include "framework/core/CtrlArray.h"
#include "framework/grid/CursorTableModel.h"
#include "framework/core/LinkedObjectHolder.h"
#include "framework/core/PropertyBag.h"
#include "framework/core/PropertyTable.h"
#include "framework/core/Refreshable.h"
#include "framework/core/Releasable.h"
#include "framework/core/RowHighlighter.h"
#include "framework/core/ResizeModeSetting.h"
#include "platform/db/Catalog.h"
#include "framework/core/SearchableGrid.h"
#include "framework/controls/xgrd.h"

#include <QPointer>

class QScrollBar;

namespace platform {
class DataSession;
}

namespace framework {

class xclmnstd;
class xfrmstd;
class xfrmsetdatastd;
class xtxtsearchgrid;

class xgrdstd : public xgrd,
                public ResizeModeSetting,
                public CallerLink,
                public LinkedObjectHolder,
                public Refreshable,
                public Releasable,
                public RowHighlighter,
                public SearchableGrid {
    Q_OBJECT
public:
    explicit xgrdstd(QWidget* parent = nullptr);
    ~xgrdstd() override;

    // The widest field (in characters) a column is made as wide as by default.
    static constexpr int WidestChars = 60;

    QString recordsource;           // the alias shown
    QStringList omittedfields;      // fields setgrid builds no column for
    qint64 nRecNo = 0;
    bool lLocalNavigation = false;
    QPointer<QObject> oLinkedObject;

    // Records the initial geometry, builds the columns (setgrid), setlayout,
    // fillwithdata, then reads the first page and shows the alias's current row.
    virtual void Init();
    // Removes the columns and builds one read-only column per field.
    virtual void setgrid();
    virtual void setlayout() {}
    virtual void fillwithdata() {}
    virtual void dynforecolor() {}
    virtual void dynbackcolor() {}
    // The truth of the form set's show criteria for the current row.
    virtual bool dynfontbold();
    virtual void resizeme(double x, double y) { (void)x; (void)y; }
    virtual bool beforerowcolchange(int column) { (void)column; return true; }
    // The record number of the new row into nRecNo, then the children ("M" rules).
    virtual void afterrowcolchange(int column);

    bool parseparam(const CtrlArray& rows);
    // Declared properties by name; any other name is kept in the grid's bag.
    static const PropertyTable<xgrdstd>& properties();
    bool setproperty(const QString& name, const platform::Value& value);
    std::optional<platform::Value> getproperty(const QString& name) const;

    // --- columns ---------------------------------------------------------------------
    QList<xclmnstd*> columns() const { return columns_; }
    xclmnstd* column(int section) const;
    void removecolumns();
    // The width a header needs to show its caption whole.
    int captionwidth(const QString& caption) const;
    // The width a cell needs to show a value of the field whole (dates, flags and
    // numbers by their shown length; a very wide text cut to WidestChars).
    int fieldwidth(const platform::FieldDef& field) const;
    // Adds column n bound to the field of the record source; its saved settings are
    // read as it is created. The grid's model shows the columns after bindcolumns().
    xclmnstd* addcolumn(int field, int n);
    // Gives the model the columns added and applies their widths and positions.
    void bindcolumns();
    // Bold rows where the form set's show criteria hold ("HLT").
    void sethighlight() override;
    void setrowstyle(CursorTableModel::StyleRule rule);

    // --- rows --------------------------------------------------------------------------
    // Rows are counted by their place in the record source's order; the model holds
    // those around what is shown, and the view scrolls among them. The grid's scroll
    // bar spans every row.
    CursorTableModel* gridmodel() const { return model_; }
    QScrollBar* tablescrollbar() const;
    // The model index of the cell at a row held (invalid when the row is not held).
    QModelIndex indexof(int row, int column) const { return model_->indexAt(row, column); }
    int visiblerows() const;
    // Reads the rows again from the top and shows the alias's current row.
    void refreshgrid();
    // Moves the current row to the alias's current record.
    void syncrow();
    void refreshme() override { refreshgrid(); }
    // Makes a row current as a click would: the alias follows.
    bool setcurrentrow(int row, int column = -1);
    int currentrow() const;             // -1 when no row is current

    // --- search ------------------------------------------------------------------------
    QString gridrecordsource() const override { return recordsource; }
    // The controlsource of the column shown at `position`, whatever order the columns
    // were moved into.
    QString columnsource(int position) const override;
    void showcurrentrecord() override { syncrow(); }
    // The search box of the column shown at `section` when its cell class is
    // "xtxtsearchgrid" (made at its first use); nullptr otherwise. A read-only grid
    // hands its keys to the box of its current column.
    xtxtsearchgrid* searchcell(int section);

    // --- context ---------------------------------------------------------------------
    // The form's data session, else the one given.
    platform::DataSession* datasession() const;
    void setdatasession(platform::DataSession* session) { session_ = session; }
    xfrmstd* thisform() const;
    xfrmsetdatastd* formset() const;

    // Writes the grid's and its columns' profile settings and closes the linked objects.
    void release() override;
    bool isreleased() const { return released_; }
    void releaselinkedobject() override;
    QPointer<QObject>* linkslot(const QString& mode) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // A move from the keyboard starts at the alias's current record, also when the
    // grid was scrolled far from it.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The cells, then the grid lines.
    void paintEvent(QPaintEvent* event) override;

private:
    void currentchanged_(const QModelIndex& current, const QModelIndex& previous);
    // The user moved the grid's scroll bar: the rows of that place are held and shown.
    void tablescrolled_(int value);
    // The view scrolled among the rows held: more are read near their ends.
    void viewscrolled_(int value);
    void updatetablebar_();
    // The model holds the rows asked for; the view's scrolling meanwhile reads nothing.
    void holdrows_(int first, int last);
    // Rows were read: the alias's current record, when among them, becomes the current
    // row again (without scrolling to it).
    void rowsread_();
    // Rows held came or went above the first one shown: the view keeps showing the same rows.
    void rowsshifted_(int first, int by);

    CursorTableModel* model_;
    QScrollBar* tablebar_;
    bool scrolling_ = false;
    QList<xclmnstd*> columns_;
    platform::DataSession* session_ = nullptr;
    PropertyBag bag_;
    QStringList activeTemplates_;
    bool syncing_ = false;
    bool released_ = false;
};

} // namespace framework
