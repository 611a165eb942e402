#pragma once
// Builds the data form of a document from its layout (DocumentLayout): the rows above
// the pages, the page frame "pageframe1" with its pages (each page shows its boxes
// anew when it is chosen) and the boxes bound to alias.field of the form's data
// session. Text boxes are as wide as what they hold.

#include "invoices/DocumentLayout.h"

class QGridLayout;
class QWidget;

namespace platform {
class DataSession;
}
namespace framework {
class xfrmstd;
}

namespace invoices {

class DocumentForm {
public:
    // The form's layout; a caller may add rows below (buttons).
    static QGridLayout* build(framework::xfrmstd* form, platform::DataSession* session, const QString& alias,
                              const QString& table, const DocumentLayout& layout);
    // The control of a box.
    static QWidget* makebox(const DocumentBox& box, platform::DataSession* session, const QString& alias,
                            QWidget* parent);
    // The four forms of a document placed so that the header's totals stay in view
    // beside the items: the header form at the bottom, its list above it; the items
    // over the list, which waits while they are worked on, and the item form at the
    // top right.
    static void place(framework::xfrmstd* list, framework::xfrmstd* header, framework::xfrmstd* itemlist,
                      framework::xfrmstd* item);
    // The text of a box's label: its own, else the field's caption.
    static QString labelof(const DocumentBox& box, platform::DataSession* session, const QString& table);
};

} // namespace invoices
