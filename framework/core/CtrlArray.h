#pragma once
// The opening parameters of a form or form set: [name, value] rows, with an object
// where the value is one (the caller). Callers make it 20 rows long and leave the
// rows they do not fill with an empty name.

#include "platform/value/Value.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace framework {

struct CtrlRow {
    QString name;
    platform::Value value;
    QPointer<QObject> object;
};

class CtrlArray {
public:
    CtrlArray() = default;
    explicit CtrlArray(int rows) : rows_(rows) {}
    // The usual shape of a caller's array: 20 rows with empty names.
    static CtrlArray make(int rows = 20) { return CtrlArray(rows); }

    int size() const { return int(rows_.size()); }
    const CtrlRow& at(int i) const { return rows_.at(i); }
    CtrlRow& operator[](int i) { return rows_[i]; }
    const QList<CtrlRow>& rows() const { return rows_; }

    // Fills the first row with an empty name; appends a row when there is none.
    void fill(const QString& name, const platform::Value& value, QObject* object = nullptr);
    void append(const QString& name, const platform::Value& value, QObject* object = nullptr)
    {
        rows_.append(CtrlRow{name, value, object});
    }
    // The first row of that name (case ignored); nullptr when there is none.
    const CtrlRow* find(QStringView name) const;

private:
    QList<CtrlRow> rows_;
};

} // namespace framework
