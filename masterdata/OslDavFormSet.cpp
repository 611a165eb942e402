#include "masterdata/OslDavFormSet.h"

#include "framework/controls/xlblstd.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/DataFunc.h"
#include "framework/procs/KeepSelection.h"
#include "masterdata/ExemptionShareBox.h"
#include "masterdata/MemoColumnGrid.h"
#include "masterdata/TaxRule.h"
#include "platform/db/DataSession.h"

#include <QGridLayout>

using platform::FieldDef;
using platform::FieldType;

namespace masterdata {

namespace {

const QString Cursor = QString::fromLatin1(OslDavFormSet::RowsCursor);

} // namespace

bool OslDavFormSet::load()
{
    if (!CodeListFormSet::load())
        return false;
    platform::DataSession& s = *datasession();
    if (!s.createCursor(Cursor, {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 10),
                                 FieldDef::make(QStringLiteral("stopa"), FieldType::Numeric, 6, 2),
                                 FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 2)}))
        return false;
    s.select(table());
    return true;
}

void OslDavFormSet::unload()
{
    datasession()->close(Cursor);
    CodeListFormSet::unload();
}

void OslDavFormSet::setdatasources()
{
    CodeListFormSet::setdatasources();
    adddatasource(Cursor.toUpper());
    setdatasourceprop(Cursor, QStringLiteral("PARENTALIAS"), platform::Value(cdatasource.trimmed().toUpper()));
}

void OslDavFormSet::createforms()
{
    CodeListFormSet::createforms();
    framework::xfrmstd* d = frmData();
    QGridLayout* layout = datalayout();
    if (!d || !layout)
        return;
    auto* grid = new MemoColumnGrid(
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
        d);
    grid->setObjectName(QStringLiteral("osl_dav"));
    grid->recordsource = Cursor;
    grid->cdatasource = table() + QStringLiteral(".osl_dav");
    grid->allowaddnew = true;
    grid->Init();
    grid->setMinimumHeight(110);
    auto* label = new framework::xlblstd(d);
    label->setObjectName(QStringLiteral("lblosl_dav"));
    label->setText(QStringLiteral("Oslobođenja :"));
    label->setBuddy(grid);
    const int row = layout->rowCount();
    layout->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(grid, row, 1, Qt::AlignLeft);
    d->resize(d->sizeHint().expandedTo(d->size()));
}

bool OslDavFormSet::beforesave(const QString& tcAlias)
{
    platform::DataSession* s = datasession();
    platform::Cursor* c = s ? s->cursor(table()) : nullptr;
    if (!c || c->eof() || tcAlias.trimmed().compare(table(), Qt::CaseInsensitive) != 0)
        return true;
    // the rows as they will be written: a share the tax can take, a tax type there is
    QString why;
    const QStringList types = taxtypes();
    for (const ExemptionRow& r : TaxRule::exemptionRows(c->value(u"osl_dav").text())) {
        why = TaxRule::shareError(r.stopa);
        if (why.isEmpty() && !r.sifra.trimmed().isEmpty() && !types.contains(r.sifra.trimmed()))
            why = QStringLiteral("Vrsta poreza \"%1\" ne postoji u vrstama poreza.").arg(r.sifra.trimmed());
        if (!why.isEmpty())
            break;
    }
    if (why.isEmpty())
        return true;
    framework::FrameworkContext::instance().sink()->messageBox(why, framework::MessageSink::IconExclamation);
    return false;
}

QStringList OslDavFormSet::taxtypes() const
{
    QStringList out;
    platform::DataSession* s = datasession();
    if (!s)
        return out;
    framework::KeepSelection keep(*s);
    const QString alias = QStringLiteral("porezi");
    if (!framework::DataFunc::DBOpenAlias(*s, QStringLiteral("data!porezi"), alias))
        return out;
    platform::Cursor* c = s->cursor(alias);
    for (c->goTop(); !c->eof(); c->skip())
        out << c->value(u"sifra").text().trimmed();
    framework::DataFunc::DBCloseAlias(*s, alias);
    return out;
}

MemoColumnGrid* OslDavFormSet::rowsgrid() const
{
    framework::xfrmstd* d = frmData();
    return d ? d->findChild<MemoColumnGrid*>(QStringLiteral("osl_dav")) : nullptr;
}

} // namespace masterdata
