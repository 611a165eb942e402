/*
 * Loads one table row into a property bag through a data session that belongs to the object.
 * loadRow opens the table, looks for a row and hands the cursor, or null, to copyRow, which stores
 * the fields as properties. The table is closed before a successful return, so the properties do
 * not depend on an open cursor.
 */
#include "framework/session/SessionObject.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/Database.h"

using namespace platform;

namespace framework {

SessionObject::SessionObject(Database& db, bool currentDatabase)
    : session_(db, SessionSettings::setBlock(currentDatabase))
{
}

SessionObject::~SessionObject() = default;

Value SessionObject::value(QStringView name) const
{
    return props_.value(name).value_or(Value());
}

void SessionObject::copyRow(const TableDef& def, const Cursor* row, const QStringList& skip)
{
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (skip.contains(f.name, Qt::CaseInsensitive))
            continue;
        // Blanks overwrite older values too, so a second load that finds no row leaves nothing of
        // the previous row in the copied fields.
        props_.set(f.name, row ? row->value(i) : f.emptyValue());
    }
}

bool SessionObject::loadRow(const QString& table, Match match, const QString& keyField, const QString& key,
                            const QStringList& skip, EngineError* error)
{
    const QString alias = Database::stripDatabase(table);
    Cursor* c = DataFunc::DBOpenAlias(session_, table, alias) ? session_.cursor(alias) : nullptr;
    if (!c) {
        if (error)
            *error = session_.lastError();
        if (auto def = session_.database().table(table))
            copyRow(*def, nullptr, skip);
        return false;
    }
    // The empty order name selects table order, which decides the row that counts as first when
    // several match.
    c->setOrder(QString());
    bool found = false;
    const int field = c->def().fieldIndex(keyField);
    if (match == Match::FirstRow) {
        found = c->goTop() && !c->eof();
    } else if (field >= 0 && !TextUtil::trimBlanks(key).isEmpty()) {
        // For the key "12", Equal accepts "12" and "12  " but not " 12"; Trimmed accepts all
        // three.
        RowFilter f;
        if (match == Match::Equal) {
            const QString wanted = TextUtil::rtrimBlanks(key);
            f.test = [field, wanted](const RowView& r) { return TextUtil::rtrimBlanks(r.value(field).text()) == wanted; };
            // The same comparison in a form for SQL; the trimmed match below supplies only the
            // test function.
            f.sql = std::make_shared<SqlCondition>(
                SqlCondition::compare(SqlCondition::Op::Eq, field, [wanted] { return Value(wanted); }));
        } else {
            const QString wanted = TextUtil::trimBlanks(key);
            f.test = [field, wanted](const RowView& r) {
                return TextUtil::trimBlanks(r.value(field).text()) == wanted;
            };
        }
        found = c->locate(std::move(f));
    }
    // The copy has to come before the close, because the cursor belongs to the open alias.
    copyRow(c->def(), found ? c : nullptr, skip);
    DataFunc::DBCloseAlias(session_, alias);
    return true;
}

} // namespace framework
