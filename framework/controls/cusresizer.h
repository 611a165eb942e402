#pragma once
// Proportional resizing: placed on a form, the resizer remembers the form's size
// and the geometry and font size of every control at its creation (as dynamic
// properties nOriginal... on each object) and scales them all by the ratio of the
// form's present size to that size. A page frame scales its pages' controls, a
// container or group its own, a grid also its row and header heights and column
// widths, a combo or list box its column-widths text ("ColumnWidths", with
// "ColumnCount" columns). Widgets a layout manages are left to the layout.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace framework {

class cusresizer : public QObject {
    Q_OBJECT
public:
    // Records the form and its controls; the form cannot be made smaller than half
    // its present size.
    explicit cusresizer(QWidget* form);

    void saveoriginaldimensions(QWidget* toControl);
    void resizecontrols(QWidget* toControl);
    // Every control of the form, with the screen frozen.
    void adjustcontrols();

    // The scaled font size: the whole part, at least 1.
    static int fontsize(double original, double ratio);
    // The column-widths text of a box of `columns` columns: one column takes the
    // box's new width; more scale the saved widths item by item, each rounded.
    static QString columnwidths(const QString& saved, int columns, int newWidth, double ratio);

private:
    double widthratio() const;
    double heightratio() const;
    QPointer<QWidget> form_;
};

} // namespace framework
