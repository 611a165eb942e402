#pragma once
// The data form of box rows: each box of a descriptor becomes a labelled, bound
// control (text box, check box, edit box, option group or drop-down list; a text
// box that copies columns of its pick when it is given some), rows of a label and
// the boxes that share it. The header/items form sets build their data forms with
// it.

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
    // The label of a box: its own, else the field's caption in the table.
    static QString labelof(const Box& box, platform::DataSession* session, const QString& table);
    // The rows of the boxes on the form: a label in the first column, the controls of
    // its row beside it. The layout is the form's.
    static QGridLayout* build(QWidget* form, const QList<Box>& boxes, const Make& make, const Label& label);
    // The labels of a layout that build made, in their order.
    static QStringList labels(const QGridLayout* layout);
    // The control of a field on a form built so, whatever its kind; nullptr when none.
    static QWidget* control(const QWidget* form, const QString& field);
};

} // namespace framework
