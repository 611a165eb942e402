/*
 * Runs one prepared SQLite statement repeatedly, reading values straight from its current row.
 * exec() resets the statement, binds the parameters and takes the first step at once, so a fault
 * in that step shows there; next() hands out that row before stepping further. value() has a row
 * to read only after next() has returned true, and finish() must reset the statement before it is
 * bound anew.
 */
#include "platform/db/internal/NativeRows.h"

#include <sqlite3.h>

namespace platform {

NativeRows::~NativeRows()
{
    sqlite3_finalize(st_);
}

bool NativeRows::exec(const QVariantList& params)
{
    finish();
    code_ = 0;
    message_.clear();
    for (int i = 0; i < params.size() && code_ == 0; ++i) {
        const QVariant& p = params[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (p.isNull()) { // (a null text comes bound as an empty one)
            rc = sqlite3_bind_null(st_, at);
        } else {
            switch (p.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: rc = sqlite3_bind_int64(st_, at, p.toLongLong()); break;
            case QMetaType::Double: rc = sqlite3_bind_double(st_, at, p.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = p.toByteArray();
                // SQLite is told to copy the bytes during the call, because b is destroyed at the
                // end of this block while the statement is still to be stepped.
                rc = sqlite3_bind_blob(st_, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = p.toString();
                rc = sqlite3_bind_text16(st_, at, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            code_ = rc;
            message_ = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st_)));
        }
    }
    if (code_ != 0)
        return false;
    first_ = step();
    return code_ == 0;
}

bool NativeRows::step()
{
    const int rc = sqlite3_step(st_);
    row_ = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(st_);
        code_ = sqlite3_extended_errcode(db);
        message_ = QString::fromUtf8(sqlite3_errmsg(db));
    }
    return row_;
}

bool NativeRows::next()
{
    if (first_) {
        first_ = false;
        return row_;
    }
    // Once row_ is false no further step is taken, since stepping a finished statement can start
    // it over from its first row.
    return row_ && step();
}

QVariant NativeRows::value(int column) const
{
    switch (sqlite3_column_type(st_, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st_, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, column)), sqlite3_column_bytes(st_, column));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: {
        const void* t = sqlite3_column_text16(st_, column);
        // The byte count is asked for after the UTF-16 conversion, so that it measures that form:
        // 10 bytes make 5 QChars.
        return QString(static_cast<const QChar*>(t), sqlite3_column_bytes16(st_, column) / qsizetype(sizeof(QChar)));
    }
    }
}

void NativeRows::finish()
{
    first_ = row_ = false;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

} // namespace platform
