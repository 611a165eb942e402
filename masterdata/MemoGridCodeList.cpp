/*
 * Adds a memo grid to the data form of a code list. The variant chosen by form name in the
 * constructor drives everything else: load creates its work cursor, setdatasources ties that
 * cursor to the table, createforms builds the grid over it and unload closes it. An empty cursor
 * name marks a list without a grid, and each of these steps then does only what the base class
 * does.
 */
#include "masterdata/MemoGridCodeList.h"

#include "framework/controls/xlblstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/procs/TextUtil.h"
#include "masterdata/ExemptionShareBox.h"
#include "platform/db/DataSession.h"

#include <QGridLayout>

using platform::FieldDef;
using platform::FieldType;

namespace masterdata {

// The form name is compared without regard to case. Each variant's column fields must match names
// in its field list, since the grid skips a column whose field the cursor lacks.
std::optional<MemoGridCodeList::Variant> MemoGridCodeList::variantof(const QString& form)
{
    if (form.compare(u"usluge", Qt::CaseInsensitive) == 0)
        return Variant{
            QStringLiteral("usluge_ino_txt"),
            {FieldDef::make(QStringLiteral("lang_id"), FieldType::Character, 10),
             FieldDef::make(QStringLiteral("text"), FieldType::Character, 80)},
            QStringLiteral("ino_txt"),
            QStringLiteral("Tekst (strani jezici)"),
            {{QStringLiteral("lang_id"), QStringLiteral("Jezik"), 31,
              QStringLiteral("inputmask='XXX';statusbartext='Oznaka jezika';lcanbeempty=.T.;cconvertcodes='U'")},
             {QStringLiteral("text"), QStringLiteral("Tekst stavke"), 250,
              QStringLiteral("statusbartext='Tekst usluge';lcanbeempty=.T.")}},
            [](const platform::Cursor& row) {
                // A row with a language code but a blank text is left out of the memo.
                return !framework::TextUtil::trimBlanks(row.value(u"text").text()).isEmpty();
            }};
    if (form.compare(u"osl_dav", Qt::CaseInsensitive) == 0)
        return Variant{
            QStringLiteral("osl_dav1"),
            {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 10),
             FieldDef::make(QStringLiteral("stopa"), FieldType::Numeric, 6, 2),
             FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 2)},
            QStringLiteral("osl_dav"),
            QStringLiteral("Oslobođenja :"),
            {{QStringLiteral("sifra"), QStringLiteral("Davanje"), 80,
              QStringLiteral("statusbartext='Šifra davanja';lookup_id='POREZ_ID';lookup_template='POREZI';"
                             "lookup_retfld='sifra';lookup_retmode='RC';lcanbeempty=.T.;lmustbeinlookup=.T.;"
                             "lautocomplete=.T.;cconvertcodes='U'")},
             {QStringLiteral("stopa"), QStringLiteral("Osl. %"), 50,
              QStringLiteral("inputmask='999.99';statusbartext='% oslobođenja';lcanbeempty=.T.;selectonentry=.T."),
              // refuses what would make the tax negative
              [](QWidget* parent) { return new ExemptionShareBox(parent); }},
             {QStringLiteral("iznos"), QStringLiteral("Osl. iznos"), 122,
              QStringLiteral("inputmask='9999999999999.99';statusbartext='Iznos oslobođenja';lcanbeempty=.T.;"
                             "selectonentry=.T.")}},
            {}};
    return std::nullopt;
}

MemoGridCodeList::MemoGridCodeList(const framework::CodeListDescriptor& descriptor)
    : CodeListFormSet(descriptor), v_(variantof(descriptor.form).value_or(Variant{}))
{
}

bool MemoGridCodeList::load()
{
    // The base list loads first, and its failure stops the work cursor from being created.
    if (!CodeListFormSet::load())
        return false;
    if (v_.cursor.isEmpty())
        return true;
    platform::DataSession& s = *datasession();
    if (!s.createCursor(v_.cursor, v_.fields))
        return false;
    // Leaves the list's table selected, not the new work cursor.
    s.select(table());
    return true;
}

void MemoGridCodeList::unload()
{
    // The work cursor goes before the base class unloads the list.
    if (!v_.cursor.isEmpty())
        datasession()->close(v_.cursor);
    CodeListFormSet::unload();
}

void MemoGridCodeList::setdatasources()
{
    CodeListFormSet::setdatasources();
    if (v_.cursor.isEmpty())
        return;
    adddatasource(v_.cursor);
    // Makes the work cursor a child of the list's main source, whose name is given trimmed and in
    // upper case.
    setdatasourceprop(v_.cursor, QStringLiteral("PARENTALIAS"), platform::Value(cdatasource.trimmed().toUpper()));
}

void MemoGridCodeList::createforms()
{
    CodeListFormSet::createforms();
    framework::xfrmstd* d = frmData();
    QGridLayout* layout = datalayout();
    // The base class must have made the data form and its layout by now; without them no grid is
    // added.
    if (!d || !layout || v_.cursor.isEmpty())
        return;
    auto* grid = new MemoColumnGrid(v_.columns, d);
    // memogrid() finds the grid by this name, so the two must stay the same.
    grid->setObjectName(v_.memo);
    grid->recordsource = v_.cursor;
    // Names the memo as table and field, in the form usluge.ino_txt, while recordsource names the
    // cursor whose rows are edited.
    grid->cdatasource = table() + u'.' + v_.memo;
    grid->allowaddnew = true;
    // The rule, the columns and both sources are in place before Init runs.
    grid->setrowrule(v_.rowrule);
    grid->Init();
    grid->setMinimumHeight(110);
    auto* label = new framework::xlblstd(d);
    label->setObjectName(QStringLiteral("lbl") + v_.memo);
    label->setText(v_.label);
    label->setBuddy(grid);
    // Read once, before anything is added, so that label and grid share the new row below the
    // existing fields.
    const int row = layout->rowCount();
    layout->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(grid, row, 1, Qt::AlignLeft);
    // The form only grows: at 400 by 300 with a hint of 380 by 420 it becomes 400 by 420.
    d->resize(d->sizeHint().expandedTo(d->size()));
}

MemoColumnGrid* MemoGridCodeList::memogrid() const
{
    framework::xfrmstd* d = frmData();
    // The check for an empty memo name matters because findChild with an empty name would match a
    // grid of any name.
    return d && !v_.memo.isEmpty() ? d->findChild<MemoColumnGrid*>(v_.memo) : nullptr;
}

} // namespace masterdata
