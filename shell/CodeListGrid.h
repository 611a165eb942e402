#pragma once
// The browse grid of an administration code list: the standard grid over its
// table, less the fields it must never show.

#include "framework/xgrdstd.h"

#include <QStringList>

namespace shell {

class CodeListGrid : public framework::xgrdstd {
    Q_OBJECT
public:
    CodeListGrid(const QString& alias, const QStringList& omitted, QWidget* parent = nullptr);

    // One read-only column per field of the record source, omitted fields left out.
    void setgrid() override;

private:
    QStringList omitted_;
};

} // namespace shell
