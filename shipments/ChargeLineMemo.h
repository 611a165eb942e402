#pragma once
// The charge lines of a shipment as delimited memo rows ("DEL:" with "/"): the
// fields of the work cursor pojpos_obracun in memo order, the rule that keeps a
// line in the memo (a service code), and the memo text read and written.

#include "shipments/ChargeLine.h"

#include "framework/procs/MemoRows.h"
#include "platform/db/Catalog.h"

#include <QList>
#include <optional>

namespace shipments {

class ChargeLineMemo {
public:
    static inline const QString Alias = QStringLiteral("pojpos_obracun");
    static inline const QString Memo = QStringLiteral("pojpos_z.obracun");
    static inline const QString Delimiter = QStringLiteral("/");

    static QList<platform::FieldDef> fields();
    // The grid's memodatarule: a line is stored only with a service code.
    static bool keeps(const ChargeLine& line);
    static framework::MemoRows::RowRule rowRule();

    static QList<ChargeLine> read(const QString& text);
    // The memo text of the lines that are kept; nothing, with the reason, when a
    // value holds "/" or a line break.
    static std::optional<QString> write(const QList<ChargeLine>& lines, QString* error = nullptr);

    static QList<platform::Value> values(const ChargeLine& line);
    static ChargeLine line(const QList<platform::Value>& values);
};

} // namespace shipments
