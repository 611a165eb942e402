/*
 * Opens tables on first use, limits the fields a cursor reads and matches rows to numbered keys.
 * Failed calls leave their message in error_.
 */
#include "interchange/TableReader.h"

namespace interchange {

platform::Cursor* TableReader::open(const QString& table)
{
    if (!session_.isOpen(table)) {
        if (!session_.use(table, table)) {
            error_ = session_.lastError().message;
            return nullptr;
        }
        // Set only on the first opening; a later call returns the cursor with whatever order it
        // has by then.
        session_.cursor(table)->setOrder(QString());
    }
    return session_.cursor(table);
}

bool TableReader::readOnly(platform::Cursor& c, const Fields& fields)
{
    QList<int> known;
    // Negative positions are skipped here but stay in Fields, so its indexes still match the order
    // of the names.
    for (int f : fields.at)
        if (f >= 0)
            known.append(f);
    if (c.setReadFields(known))
        return true;
    error_ = c.lastError().message;
    return false;
}

qsizetype TableReader::keyOf(const KeyTexts& keys, const platform::RowView& r, int field, LastKey& last)
{
    const platform::Value* v = r.peek(field);
    // When peek gives no value, made holds the one read, so that the reference below stays valid.
    const platform::Value made = v ? platform::Value() : r.value(field);
    const QString& stored = (v ? *v : made).textRef();
    // rows read one after another share the text of a value that repeats
    const bool same = stored.size() == last.stored.size() &&
                      (stored.constData() == last.stored.constData() || stored == last.stored);
    // A remembered -1 counts too. The number belongs to one KeyTexts, so each key set needs a
    // fresh LastKey.
    if (last.known && same)
        return last.n;
    const QStringView key = framework::TextUtil::rtrimBlanks(QStringView(stored));
    last = {stored, key.isEmpty() ? -1 : keys.find(key), true}; // a blank key names no row
    return last.n;
}

TableReader::Fields::Fields(const platform::Cursor& c, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* n : names)
        at.append(c.def().fieldIndex(QStringView(n)));
}

} // namespace interchange
