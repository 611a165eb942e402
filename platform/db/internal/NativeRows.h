#pragma once
// A statement of an SQLite connection stepped through SQLite's own library, for reads
// of many columns: each value is made as it is read, straight from the statement,
// where the driver would describe every column again at each run and copy every
// value of a row first. Lives in its connection's cache while the connection is open.

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class NativeRows {
public:
    explicit NativeRows(sqlite3_stmt* statement) : st_(statement) {}
    ~NativeRows();
    NativeRows(const NativeRows&) = delete;
    NativeRows& operator=(const NativeRows&) = delete;

    // Binds the parameters as the driver does and steps to the first row; false on a
    // fault (code() and message() tell it).
    bool exec(const QVariantList& params);
    // To the next row; false after the last one or on a fault.
    bool next();
    // The column of the current row, as the driver gives it (whole numbers as
    // qlonglong, texts as QString).
    QVariant value(int column) const;
    // Ends the reading; the statement is kept for its next run.
    void finish();
    // The fault that stopped the run or the reading: SQLite's extended code, 0 for none.
    int code() const { return code_; }
    QString message() const { return message_; }

private:
    bool step();

    sqlite3_stmt* st_;
    bool first_ = false;   // exec stepped onto a row that next() has not handed on
    bool row_ = false;
    int code_ = 0;
    QString message_;
};

} // namespace platform
