#pragma once
// The declared goods values of a shipment as delimited memo rows ("DEL:" with
// "/"): the fields of the work cursor pojpos_fakvripos, the rule that keeps a row
// in the memo (an amount above 0 and a currency), and the memo text.

#include "shipments/GoodsValue.h"

#include "framework/procs/MemoRows.h"
#include "platform/db/Catalog.h"

#include <QList>
#include <optional>

namespace shipments {

class GoodsValueMemo {
public:
    static inline const QString Alias = QStringLiteral("pojpos_fakvripos");
    static inline const QString Memo = QStringLiteral("pojpos_z.fakvripos");
    static inline const QString Delimiter = QStringLiteral("/");

    static QList<platform::FieldDef> fields();
    // The grid's memodatarule.
    static bool keeps(const GoodsValue& value);
    static framework::MemoRows::RowRule rowRule();

    static QList<GoodsValue> read(const QString& text);
    static std::optional<QString> write(const QList<GoodsValue>& values, QString* error = nullptr);
};

} // namespace shipments
