/*
 * Holds the status codes and the form sets as constant tables and answers questions about them by
 * searching from the top. Stored codes may carry trailing blanks, so statuses are trimmed before
 * they are compared, while kinds and directions go through one comparison that pads instead. The
 * same code plus one blank is written into the master conditions, so a selection and a comparison
 * in memory use the same text. The spans and pointers handed out refer to the tables themselves
 * and stay valid while the program runs.
 */
#include "shipments/ShipmentCodes.h"

namespace shipments {

namespace {

// The blank first entry makes a row without a status pass as a listed one. CAN and ERR have no
// caption, so an empty caption does not show that a code is unknown.
const ShipmentStatusInfo Statuses[] = {
    {"", ""},
    {"010", "Pošiljka na terminalu"},
    {"020", "Otpremnik obaviješten"},
    {"030", "Pošiljka u carinjenju"},
    {"040", "Pošiljka u dostavi"},
    {"050", "Pošiljka dostavljena"},
    {"CAN", ""},
    {"ERR", ""},
};

const char* const ToHeaderByReceived = "UQ_ID=POJPOS_Z.UQ_IDUZBPOS";
const char* const ToHeaderByDispatch = "UQ_ID=POJPOS_Z.UQ_IDIZBPOS";
// For the browsers, which list both directions: the header may be reached through either link of
// the shipment.
const char* const ToHeaderByEither = "UQ_ID=POJPOS_Z.UQ_IDUZBPOS .or. UQ_ID=POJPOS_Z.UQ_IDIZBPOS";

// The values are matched to the fields by position, and most neighbours are strings, so two
// swapped ones still compile. An empty masterKind or masterDirection leaves that term out of the
// selection; "posiljke" has both empty and so lists every kind and direction.
const ShipmentFormSetInfo FormSets[] = {
    {"frmsetzbpos_z", "zbpos_z", "Primljene zbirne pošiljke", "ZBPOS", "ULAZ", 1, "ZBPOS_Z",
     ShipmentFamily::Consolidated, false, "ZBPOS", "ULAZ",
     "ZBPOS_Z", "POJPOS_Z", "UQ_IDUZBPOS=ZBPOS_Z.UQ_ID", "MUDR",
     "ZBIROBAVPRIS;ZBIRPOPISZAISTOVAR;ZBIRPTVDOK", "POJEDOBAVPRIS;POJEDPTVDOK"},
    {"izbpos_z", "izbpos_z", "Otprema zbirnih pošiljki", "ZBPOS", "IZLAZ", -1, "ZBPOS_Z",
     ShipmentFamily::Consolidated, false, "ZBPOS", "IZLAZ",
     "ZBPOS_Z", "POJPOS_Z", "UQ_IDIZBPOS=ZBPOS_Z.UQ_ID", "MUDR",
     "IZBIROTPREMNICA;IZBIRPOPISZAUTOVAR;BORDERO", "POJEDOTPREMNICA"},
    {"pojpos_ul", "pojpos_z", "Prijem pojedinačnih pošiljki", "POJPOS", "ULAZ", 1, "POJPOS_Z",
     ShipmentFamily::Single, false, "POJPOS", "ULAZ",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByReceived, "MUDAR", "POJEDOBAVPRIS;POJEDPTVDOK", ""},
    {"posiljke", "posiljke", "Pošiljke", "POJPOS", "ULAZ", 1, "POJPOS_Z",
     ShipmentFamily::Single, true, "", "",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByEither, "MUAR", "POJEDOBAVPRIS", ""},
    {"pojpos_iz", "ipojpos_z", "Otprema pojedinačnih pošiljki", "POJPOS", "IZLAZ", -1, "POJPOS_Z",
     ShipmentFamily::Single, false, "POJPOS", "IZLAZ",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByDispatch, "MUDAR", "POJEDOTPREMNICA", ""},
    {"awbpos_uv", "awbpos_z", "Avionske pošiljke - UVOZ", "AWBPOS", "ULAZ", 1, "POJPOS_Z",
     ShipmentFamily::Air, false, "AWBPOS", "ULAZ",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByReceived, "MUDAR", "AWBOBAVPRIS;POJEDPTVDOK", ""},
    {"awbpos_iz", "iawbpos_z", "Avionske pošiljke - IZVOZ", "AWBPOS", "IZLAZ", -1, "POJPOS_Z",
     ShipmentFamily::Air, false, "AWBPOS", "IZLAZ",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByDispatch, "MUDAR", "AWBDOSTAVNICA", ""},
    {"awbposiljke", "awbposiljke", "Avionske pošiljke", "AWBPOS", "ULAZ", 1, "POJPOS_Z",
     ShipmentFamily::Air, true, "AWBPOS", "",
     "POJPOS_Z", "ZBPOS_Z", ToHeaderByEither, "MUAR", "AWBOBAVPRIS", ""},
};

// Skipping empty parts makes "" an empty list; otherwise it would be a list with one empty id.
QStringList idList(const char* ids)
{
    return QString::fromUtf8(ids).split(u';', Qt::SkipEmptyParts);
}

} // namespace

// For "frmsetzbpos_z" this gives ITEM_ID = 'ZBPOS ' AND OPER_ID = 'ULAZ ', each code with its
// closing blank; "awbposiljke" has no direction and gives the first term alone.
QString ShipmentFormSetInfo::masterCondition() const
{
    QStringList terms;
    // Looks at the first character, so an unused code must be "" and not nullptr.
    if (*masterKind)
        terms << QStringLiteral("ITEM_ID = '%1'").arg(ShipmentCodes::selectionCode(QString::fromUtf8(masterKind)));
    if (*masterDirection)
        terms << QStringLiteral("OPER_ID = '%1'").arg(ShipmentCodes::selectionCode(QString::fromUtf8(masterDirection)));
    return terms.join(QStringLiteral(" AND "));
}

QStringList ShipmentFormSetInfo::printIdList() const
{
    return idList(printIds);
}

QStringList ShipmentFormSetInfo::itemPrintIdList() const
{
    return idList(itemPrintIds);
}

// Compares through sameCode, so a direction read from a padded field gets its sign too.
int ShipmentCodes::signOf(const QString& direction)
{
    if (sameCode(direction, Received))
        return 1;
    if (sameCode(direction, Dispatched))
        return -1;
    return 0;
}

std::span<const ShipmentStatusInfo> ShipmentCodes::statuses()
{
    return Statuses;
}

bool ShipmentCodes::isStatus(const QString& code)
{
    const QString c = code.trimmed();
    for (const ShipmentStatusInfo& s : Statuses)
        if (c == QLatin1StringView(s.code))
            return true;
    return false;
}

// An unknown code gives the same empty text as a blank one, CAN or ERR; isStatus tells them apart.
QString ShipmentCodes::statusCaption(const QString& code)
{
    const QString c = code.trimmed();
    for (const ShipmentStatusInfo& s : Statuses)
        if (c == QLatin1StringView(s.code))
            return QString::fromUtf8(s.caption);
    return QString();
}

// Padding only lengthens: "ZBPOS" becomes "ZBPOS " and matches, while a stored text already wider
// than that keeps its own blanks and matches as well. Letter case counts.
bool ShipmentCodes::sameCode(const QString& stored, const QString& code)
{
    const QString want = selectionCode(code);
    return stored.leftJustified(want.size(), u' ').startsWith(want);
}

std::span<const ShipmentFormSetInfo> ShipmentCodes::formSets()
{
    return FormSets;
}

// Either name finds the entry: "pojpos_iz" and "ipojpos_z" lead to the same form set.
const ShipmentFormSetInfo* ShipmentCodes::formSet(QStringView name)
{
    for (const ShipmentFormSetInfo& f : FormSets)
        if (name.compare(QLatin1StringView(f.id), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1StringView(f.formName), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace shipments
