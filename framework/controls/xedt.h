#pragma once
// The root edit box.

#include <QPlainTextEdit>

namespace framework {

class xedt : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit xedt(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
};

} // namespace framework
