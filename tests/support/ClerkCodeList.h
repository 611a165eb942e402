#pragma once
// A code list the clerk's way, for the tests of every layer's lists: opened from its
// navigator button, a row added with Ctrl+N and typed into its boxes, saved with
// Ctrl+W, changed, deleted with Ctrl+B and Alt+D, the list left with Esc; what the
// windows, the grid and the table show at each step.

#include "tests/support/ClerkSession.h"

namespace testsupport {

struct ClerkCodeList {
    struct Entry {
        QString label;
        int n;          // the n-th box of the label's row
        QString typed;  // typed into the box after selecting what it shows
    };

    QString caption;      // the navigator button and the windows' title
    QString table;
    QList<Entry> entries;
    QString keyCaption;   // the grid column that finds the new row ...
    QString keyField;     // ... its field ...
    QString keyValue;     // ... and the value typed into it
    QString edited;       // the label whose box gets " 2" when the row is changed
    QString editedField;

    // The steps above, in a run of the program of their own.
    void addChangeDelete(ClerkSession& clerk) const;
};

} // namespace testsupport
