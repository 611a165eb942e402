#pragma once
// The header of a grid column: a click orders the column's table by the tag
// keyed on exactly the column's field.

#include <QObject>

namespace framework {

class xclmnstd;

class xhdrstd : public QObject {
    Q_OBJECT
public:
    explicit xhdrstd(xclmnstd* column);

    QString caption;
    // Runs settag; the number of the tag chosen (0: record order).
    int click();
    int settag();

    xclmnstd* column() const;
};

} // namespace framework
