/*
 * Adds a grid of texts in other languages to a code list, stored together in the memo field
 * ino_txt. load() creates the cursor that holds the rows, setdatasources() registers it under the
 * main data source, and createforms() binds a grid to both cursor and memo.
 */
#include "masterdata/UslugeFormSet.h"

#include "framework/controls/xlblstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/procs/TextUtil.h"
#include "masterdata/MemoColumnGrid.h"
#include "platform/db/DataSession.h"

#include <QGridLayout>

using platform::FieldDef;
using platform::FieldType;

namespace masterdata {

namespace {

const QString Cursor = QString::fromLatin1(UslugeFormSet::TextCursor);

} // namespace

bool UslugeFormSet::load()
{
    // The session is dereferenced below, so the base load must succeed first.
    if (!CodeListFormSet::load())
        return false;
    platform::DataSession& s = *datasession();
    if (!s.createCursor(Cursor, {FieldDef::make(QStringLiteral("lang_id"), FieldType::Character, 10),
                                 FieldDef::make(QStringLiteral("text"), FieldType::Character, 80)}))
        return false;
    // Leaves the code list's table selected rather than the text cursor.
    s.select(table());
    return true;
}

void UslugeFormSet::unload()
{
    // Closed before the base unload, in reverse order of load().
    datasession()->close(Cursor);
    CodeListFormSet::unload();
}

void UslugeFormSet::setdatasources()
{
    CodeListFormSet::setdatasources();
    adddatasource(Cursor);
    setdatasourceprop(Cursor, QStringLiteral("PARENTALIAS"), platform::Value(cdatasource.trimmed().toUpper()));
}

void UslugeFormSet::createforms()
{
    CodeListFormSet::createforms();
    framework::xfrmstd* d = frmData();
    QGridLayout* layout = datalayout();
    if (!d || !layout)
        return;
    auto* grid = new MemoColumnGrid(
        {{QStringLiteral("lang_id"), QStringLiteral("Jezik"), 31,
          QStringLiteral("inputmask='XXX';statusbartext='Oznaka jezika';lcanbeempty=.T.;cconvertcodes='U'")},
         {QStringLiteral("text"), QStringLiteral("Tekst stavke"), 250,
          QStringLiteral("statusbartext='Tekst usluge';lcanbeempty=.T.")}},
        d);
    grid->setObjectName(QStringLiteral("ino_txt"));
    grid->recordsource = Cursor;
    grid->cdatasource = table() + QStringLiteral(".ino_txt");
    grid->allowaddnew = true;
    // The rule looks at the text alone: a row with a language code but only blanks as text fails
    // it.
    grid->setrowrule([](const platform::Cursor& row) {
        return !framework::TextUtil::trimBlanks(row.value(u"text").text()).isEmpty();
    });
    grid->Init();
    grid->setMinimumHeight(110);
    auto* label = new framework::xlblstd(d);
    label->setObjectName(QStringLiteral("lblino_txt"));
    label->setText(QStringLiteral("Tekst (strani jezici)"));
    label->setBuddy(grid);
    // Read once before adding, because the first addWidget raises rowCount() and would push the
    // grid below its label.
    const int row = layout->rowCount();
    layout->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(grid, row, 1, Qt::AlignLeft);
    // Grows the form to fit the grid but never shrinks it.
    d->resize(d->sizeHint().expandedTo(d->size()));
}

MemoColumnGrid* UslugeFormSet::inotxtgrid() const
{
    // Null until the data form exists; the name must match the one set in createforms().
    framework::xfrmstd* d = frmData();
    return d ? d->findChild<MemoColumnGrid*>(QStringLiteral("ino_txt")) : nullptr;
}

} // namespace masterdata
