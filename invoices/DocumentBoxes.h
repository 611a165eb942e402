#pragma once
// The builders of a document's table of boxes: a box with its label (in a column of
// the page), a box beside the one before it, and a box given a rule, a name, a kind
// or no input.

#include "invoices/DocumentLayout.h"

namespace invoices::boxes {

inline DocumentBox box(const char* field, const char* label, int column = 0)
{
    DocumentBox b;
    b.field = QString::fromLatin1(field);
    b.label = QString::fromUtf8(label);
    b.column = column;
    return b;
}

// A box on the row of the box before it, with a small label of its own ("" none).
inline DocumentBox beside(const char* field, const char* inlineLabel, int column = 0)
{
    DocumentBox b = box(field, "", column);
    b.sameRow = true;
    b.inlineLabel = QString::fromUtf8(inlineLabel);
    return b;
}

inline DocumentBox ruled(DocumentBox b, const char* rule, const char* name = "")
{
    b.rule = QString::fromLatin1(rule);
    b.name = QString::fromLatin1(name);
    return b;
}

inline DocumentBox disabled(DocumentBox b)
{
    b.disabled = true;
    return b;
}

inline DocumentBox kind(DocumentBox b, DocumentBox::Kind k)
{
    b.kind = k;
    return b;
}

inline DocumentBox named(DocumentBox b, const char* name)
{
    b.name = QString::fromLatin1(name);
    return b;
}

} // namespace invoices::boxes
