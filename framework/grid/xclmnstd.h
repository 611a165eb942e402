#pragma once
// A column of the standard grid: bound to one field, with its header `hdr`; it
// takes its width and position from the settings profile when created and writes
// them back when released. A memo grid's column hosts a cell control.

#include "framework/core/CtrlArray.h"
#include "framework/core/PropertyBag.h"
#include "framework/core/PropertyTable.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace framework {

class xgrdstd;
class xhdrstd;

class xclmnstd : public QObject {
    Q_OBJECT
public:
    // n: the position of the column's field (column1, column2, ...).
    xclmnstd(xgrdstd* grid, int n);

    QString controlsource;    // "alias.field"
    int field = -1;           // index of the field in the alias
    int width = 0;            // pixels; 0 until restored or given
    int columnorder = 0;      // 1-based position; 0 when none was restored
    bool readonly = true;
    bool bound = true;
    QString currentcontrol;   // name of the cell control ("cell"), empty for plain text
    QString cellini;          // ini string of the cell control, ";" between settings
    QString cellclass;        // "xtxtbase" or "xchkstd"; empty: by the field's kind

    xhdrstd* hdr() const { return hdr_; }
    xgrdstd* grid() const;
    int section() const { return section_; }

    // Reads the column's saved rows and applies them.
    void Init();
    // Writes "Width" and "ColumnOrder" of the column as the grid shows it.
    void release();
    bool parseparam(const CtrlArray& rows);
    // Declared properties by name; any other name is kept in the column's bag.
    static const PropertyTable<xclmnstd>& properties();
    bool setproperty(const QString& name, const platform::Value& value);
    std::optional<platform::Value> getproperty(const QString& name) const;

private:
    friend class xgrdstd;
    xhdrstd* hdr_;
    int section_ = -1;
    PropertyBag bag_;
    QStringList activeTemplates_;
    bool released_ = false;
};

} // namespace framework
