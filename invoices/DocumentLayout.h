#pragma once
// The data form of a document as tables of boxes: rows of boxes above the pages,
// then the pages of a page frame, each in one or two columns of rows. A row is a
// label and its boxes; a box on the row of the box before it may carry a small label
// of its own in front of it.
//
// Box kinds: a text box (the document's rule box, which may write its partner's NAD
// text into a field and runs the document's rule of its field), a box of the
// shipment rules by name ("CustomsBox"), an edit box for a memo, a drop-down list of
// caption and code, or the goods-value grid. Lookups and checks come from the field
// comment settings; a control is named by its name, else by its kind and field
// (txtpozicija, edtprilozi, cbofispaycode).

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace invoices {

struct DocumentBox {
    enum class Kind { Text, Edit, DropDown, GoodsGrid };

    QString field;
    // none: the field's caption in the database; "": no label
    std::optional<QString> label;
    Kind kind = Kind::Text;
    // a text box: "PartnerBox(tx_kupca)" writes the NAD text into that field; any other
    // name is a box of the shipment rules ("CustomsBox"); the goods-value grid: its
    // work cursor
    QString rule;
    QString name;
    bool sameRow = false;
    // the small label in front of a box on another's row
    QString inlineLabel;
    bool disabled = false;
    int column = 0;
    // a drop-down list's items: caption and code
    QList<std::pair<QString, QString>> options;
    // a lookup and its template set over the field comment settings
    QString lookup;
    QString lookupTemplate;
};

struct DocumentPage {
    QString caption;
    QList<DocumentBox> boxes;
    // shown, but none of its boxes takes input
    bool disabled = false;
};

struct DocumentLayout {
    QList<DocumentBox> top;
    QList<DocumentPage> pages;
};

} // namespace invoices
