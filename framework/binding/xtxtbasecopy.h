#pragma once
// The data-bound text box that, when its value is accepted against its lookup,
// also copies columns of the row the lookup found into other fields of its own
// row: a currency box showing the letter code keeps the numeric code beside it.
// A column the lookup result set lacks copies nothing.

#include "framework/binding/xtxtbase.h"

#include <QList>
#include <utility>

namespace framework {

class xtxtbasecopy : public xtxtbase {
    Q_OBJECT
public:
    explicit xtxtbasecopy(QWidget* parent = nullptr) : xtxtbase(parent) {}

    // Column of the lookup result set (case ignored) -> field of the box's alias.
    QList<std::pair<QString, QString>> copies;

    bool updateruledobjects(ValueArray& laData) override;
};

} // namespace framework
