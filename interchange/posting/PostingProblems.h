#pragma once
// What keeps an export from being written, invoice by invoice, gathered into one
// message.

#include "interchange/posting/InvoiceRecord.h"

#include <QString>
#include <QStringList>

namespace interchange {

class PostingProblems {
public:
    // One problem of the invoice, told after its number and date.
    void add(const InvoiceRecord& invoice, const QString& what);
    bool isEmpty() const { return lines_.isEmpty(); }
    const QStringList& lines() const { return lines_; }
    // The whole message; empty when there is no problem.
    QString message() const;

    // A value's character that code page 1250 lacks, with its code point.
    static QString describeCharacter(const QString& value, qsizetype index);

private:
    QStringList lines_;
};

} // namespace interchange
