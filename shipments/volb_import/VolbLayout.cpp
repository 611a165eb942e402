/*
 * Holds the field table of the partner's file and answers lookups in it by plain search from the
 * top. The pointers and references handed out point into this constant table and stay valid for
 * the whole run. Record types and names are compared exactly, so "b00" finds nothing.
 */
#include "shipments/volb_import/VolbLayout.h"

#include <stdexcept>

namespace shipments {

namespace {

// Positions count from 1 and a field ends at position + width - 1: tekst6 of H00 runs from 200 to
// 234, which is VolbLayout::LastPosition, so a field reaching further needs that constant raised.
// Numbers have no decimal point in the file: with 3 decimals, "01250" in volumen is 1.250.
// Positions between fields, such as 14 to 23 of D00, are not described here.
const VolbField Fields[] = {
    {"", "vrsta", 1, 3, -1, "vrsta zapisa"},
    {"", "stavka", 4, 3, -1, "broj stavke"},
    // one party of the item
    {"B00", "kvalifikator", 7, 3, -1, "vrsta stranke"},
    {"B00", "naziv", 10, 35, -1, "naziv"},
    {"B00", "adresa", 45, 35, -1, "ulica i broj"},
    {"B00", "drzava", 80, 3, -1, "država"},
    {"B00", "postbr", 83, 9, -1, "poštanski broj"},
    {"B00", "mjesto", 92, 35, -1, "mjesto"},
    {"B00", "id", 127, 35, -1, "šifra stranke"},
    // one goods line of the item
    {"D00", "koleta", 10, 4, 0, "broj koleta"},
    {"D00", "opis", 24, 35, -1, "opis robe"},
    {"D00", "signo", 59, 35, -1, "signo"},
    {"D00", "brutto", 94, 9, 3, "bruto težina"},
    {"D00", "obr_kg", 103, 9, 3, "obračunska težina"},
    {"D00", "volumen", 124, 5, 3, "volumen"},
    {"D00", "lade_m", 129, 3, 1, "lade metri"},
    // the goods value of the item
    {"G00", "vrijednost", 185, 11, 2, "vrijednost robe"},
    {"G00", "valuta", 196, 3, -1, "valuta"},
    // coded texts: code and description pairs
    {"H00", "kod1", 7, 3, -1, "šifra teksta 1"},
    {"H00", "tekst1", 10, 35, -1, "tekst 1"},
    {"H00", "kod2", 45, 3, -1, "šifra teksta 2"},
    {"H00", "tekst2", 48, 35, -1, "tekst 2"},
    {"H00", "kod3", 83, 3, -1, "šifra teksta 3"},
    {"H00", "tekst3", 86, 35, -1, "tekst 3"},
    {"H00", "kod4", 121, 3, -1, "šifra teksta 4"},
    {"H00", "tekst4", 124, 35, -1, "tekst 4"},
    {"H00", "kod5", 159, 3, -1, "šifra teksta 5"},
    {"H00", "tekst5", 162, 35, -1, "tekst 5"},
    {"H00", "kod6", 197, 3, -1, "šifra teksta 6"},
    {"H00", "tekst6", 200, 35, -1, "tekst 6"},
    {"H10", "kod1", 7, 3, -1, "šifra teksta 1"},
    {"H10", "tekst1", 10, 70, -1, "tekst 1"},
    {"H10", "kod2", 80, 3, -1, "šifra teksta 2"},
    {"H10", "tekst2", 83, 70, -1, "tekst 2"},
    {"H10", "kod3", 153, 3, -1, "šifra teksta 3"},
    {"H10", "tekst3", 156, 70, -1, "tekst 3"},
};

} // namespace

std::span<const VolbField> VolbLayout::fields()
{
    return Fields;
}

QList<const VolbField*> VolbLayout::of(QAnyStringView record)
{
    // The two fields common to all records have a blank type and are not in the list for "B00"; an
    // unknown type gives an empty list.
    QList<const VolbField*> out;
    for (const VolbField& f : Fields)
        if (record == QLatin1StringView(f.record))
            out.append(&f);
    return out;
}

const VolbField& VolbLayout::field(QAnyStringView record, QAnyStringView name)
{
    for (const VolbField& f : Fields)
        if (record == QLatin1StringView(f.record) && name == QLatin1StringView(f.name))
            return f;
    // A wrong name here is an error in the calling code, not in the file, so it throws instead of
    // giving a message.
    throw std::logic_error("VOLB layout has no such field");
}

bool VolbLayout::isItemRecord(QAnyStringView record)
{
    // Kept apart from the table: a new item record type has to be entered in both.
    for (const char* r : {"B00", "D00", "G00", "H00", "H10"})
        if (record == QLatin1StringView(r))
            return true;
    return false;
}

} // namespace shipments
