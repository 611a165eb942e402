/*
 * Keeps the fixed list of document kinds and finds one by its id. Two helpers fill in what the
 * kinds of a family share: table, listed fields and links to the child rows.
 */
#include "interchange/documents/DocumentKinds.h"

#include "framework/procs/TextUtil.h"

namespace interchange {

namespace {

DocumentKind shipment(const char* id, const char* caption)
{
    // The id serves as the item_id as well, which is what tells apart the three kinds that share
    // this table.
    return {QString::fromLatin1(id), QString::fromUtf8(caption), QStringLiteral("zbpos_z"), QString::fromLatin1(id),
            QStringLiteral("zbirpos_id"), QStringLiteral("datum_izrade"), false, QStringLiteral("pojpos_z"),
            {QStringLiteral("uq_iduzbpos"), QStringLiteral("uq_idizbpos")}};
}

DocumentKind invoice(const char* id, const char* caption, const char* itemId)
{
    // The true sets postedFilter, and isInvoice answers from that same flag.
    return {QString::fromLatin1(id), QString::fromUtf8(caption), QStringLiteral("faktura_z"),
            QString::fromLatin1(itemId), QStringLiteral("ozn_dok"), QStringLiteral("datum_dok"), true,
            QStringLiteral("faktura_s"), {QStringLiteral("id_parent")}};
}

} // namespace

const QList<DocumentKind>& DocumentKinds::all()
{
    // Built once, on the first call, and kept until the program ends, so the pointers that find
    // returns stay valid.
    static const QList<DocumentKind> kinds = {
        shipment("ZBPOS", "Zbirna pošiljke"),
        shipment("POJPOS", "Pojedinačne pošiljke"),
        shipment("AWBPOS", "Avionske pošiljke"),
        invoice("SPEDFAKT", "Kunske fakture", "SPEDFAKT"),
        invoice("SDEVFAKT", "Devizne fakture", "SDEVFAKT"),
        invoice("AWBFAKT", "Kunske Avio fakture", "AWBFAKT"),
        // the foreign-currency air invoices, stored under their own kind
        invoice("ADEVFAKT", "Devizne Avio fakture", "AWBDEVFAKT"),
    };
    return kinds;
}

const DocumentKind* DocumentKinds::find(const QString& id)
{
    // Only blanks are forgiven: " ZBPOS " is found, "zbpos" is not.
    const QString key = framework::TextUtil::trimBlanks(id);
    for (const DocumentKind& k : all())
        if (k.id == key)
            return &k;
    return nullptr;
}

QStringList DocumentKinds::ids()
{
    QStringList out;
    for (const DocumentKind& k : all())
        out << k.id;
    return out;
}

} // namespace interchange
