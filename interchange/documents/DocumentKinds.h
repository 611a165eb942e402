#pragma once
// The kinds of document of the export, the older export and the import, in the
// order the lists offer them.

#include "interchange/documents/DocumentKind.h"

#include <QList>

namespace interchange {

class DocumentKinds {
public:
    static const QList<DocumentKind>& all();
    // By id, blanks at its ends ignored; nullptr for an id that is no kind.
    static const DocumentKind* find(const QString& id);
    static QStringList ids();
};

} // namespace interchange
