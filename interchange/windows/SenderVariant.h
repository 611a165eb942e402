#pragma once
// The two export windows, one class: what sets the older export for PELU apart
// from "Slanje podataka", one row each.

#include <QList>
#include <QString>
#include <QStringList>

namespace interchange {

struct SenderVariant {
    QString name;             // the form's name in the registry
    QString caption;
    QStringList pages;        // captions of the pages, in order
    bool setColumns;          // grids of set columns (else one per field, headed by its name)
    bool postedFilter;        // "Uključi samo neproknjižene dokumente"
    bool showDocuments;       // "Izdvoji dokumente" makes "Dokumenti" active
    bool formats;             // the format list and the marking check box
    bool packTicked;          // only the ticked documents are packed
    bool buildOnPrepare;      // "Pripremi dokumente za slanje" builds and shows the packet
    QString saveCaption;

    static const QList<SenderVariant>& all();
    static const SenderVariant* find(const QString& name);
};

} // namespace interchange
