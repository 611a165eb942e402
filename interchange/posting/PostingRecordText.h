#pragma once
// The text of one record of an accounting file, built field by field. Values from
// the data carry the name of their field, so that a value the file cannot hold is
// refused by name.

#include "interchange/posting/PostingProblems.h"

#include <QList>
#include <QString>

namespace interchange {

class PostingRecordText {
public:
    enum class Layout { Delimited, Fixed };

    explicit PostingRecordText(Layout layout) : layout_(layout)
    {
        text_.reserve(320);
        named_.reserve(24);
    }

    // A fixed value, or one that the rules made of digits and fixed marks.
    void add(const QString& value);
    // A value that comes from the data, named by table and field (for example
    // "imenik.naziv"). Line breaks become blanks.
    void add(const QString& value, const QString& source);

    const QString& text() const { return text_; }
    // The named values that the file cannot hold: a "#" in a delimited record and
    // characters that code page 1250 lacks.
    void report(const InvoiceRecord& invoice, PostingProblems& problems) const;

private:
    struct Named {
        qsizetype from;
        qsizetype size;
        QString source;
    };

    void append(const QString& value);

    Layout layout_;
    QString text_;
    QList<Named> named_;
};

} // namespace interchange
