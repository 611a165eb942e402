#pragma once
// The data form of box rows: each box of a descriptor becomes a labelled, bound
// control (text box, check box, edit box, option group or drop-down list; a text
// box that copies columns of its pick when it is given some), rows of a label and
// the boxes that share it, a box with a label of its own inside the row, a text
// leading the row's first box, a heading above a row. The code lists and the header/items form sets build their data
// forms with it.

#include "framework/lookup/CodeListDescriptor.h"

#include <QStringList>
#include <functional>

class QGridLayout;
class QWidget;

namespace platform {
class DataSession;
}

namespace framework {

class BoxBuilder {
public:
    using Box = CodeListDescriptor::Box;
    using Kind = CodeListDescriptor::Kind;
    using Make = std::function<QWidget*(const Box&, QWidget* parent)>;
    using Label = std::function<QString(const Box&)>;
    // Columns of the row a box's lookup accepted, each into a field of the box's row.
    using Copies = QList<std::pair<QString, QString>>;

    // The control of a box bound to alias.field of the session (unbound for a box
    // without a field or a field the alias lacks), named by its kind and field
    // (txtsifra, chkeu ...) and initialised from the field comment settings. A text
    // box with copies takes them over from each pick it accepts.
    static QWidget* makebox(const Box& box, platform::DataSession* session, const QString& alias, QWidget* parent,
                            const Copies& copies = {});
    // The two steps of makebox: the control of the kind, not yet bound ...
    static QWidget* newbox(const Box& box, Kind kind, QWidget* parent, const Copies& copies = {});
    // ... and the control named, bound to the field of the alias (none: unbound) and
    // set up; a text box as wide as what its field holds.
    static QWidget* bind(QWidget* control, const Box& box, Kind kind, const platform::FieldDef* field,
                         const QString& alias);
    // The kind of a box over the field of the alias (see CodeListDescriptor::kindOf).
    static Kind kindof(const Box& box, platform::DataSession* session, const QString& alias,
                       const platform::FieldDef** field = nullptr);
    // The label of a box: its own, else the field's caption in the table.
    static QString labelof(const Box& box, platform::DataSession* session, const QString& table);
    // The rows of the boxes on the form: a label in the first column, the controls of
    // its row beside it. The layout is the form's.
    static QGridLayout* build(QWidget* form, const QList<Box>& boxes, const Make& make, const Label& label);
    // The labels of the rows of a layout that build made, in their order, and those
    // inside the rows too when asked (headings left out).
    static QStringList labels(const QGridLayout* layout, bool inrows = false);
    // The control of a field on a form built so, whatever its kind; nullptr when none.
    static QWidget* control(const QWidget* form, const QString& field);
};

} // namespace framework
