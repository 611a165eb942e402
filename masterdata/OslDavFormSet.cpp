/*
 * Checks the exemption rows kept in the memo field osl_dav before their record is saved, and stops
 * at the first row that fails. The codes to check against come from taxtypes(), which opens the
 * tax type table for the moment and closes it again. A false result refuses the save after a
 * message has given the reason.
 */
#include "masterdata/OslDavFormSet.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/DataFunc.h"
#include "framework/procs/KeepSelection.h"
#include "masterdata/TaxRule.h"
#include "platform/db/DataSession.h"

namespace masterdata {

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
        // The share's error goes first; a row without a tax type passes this test.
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
    // If the table cannot be opened the list stays empty, and beforesave then refuses rows that
    // name a tax type.
    if (!framework::DataFunc::DBOpenAlias(*s, QStringLiteral("data!porezi"), alias))
        return out;
    platform::Cursor* c = s->cursor(alias);
    for (c->goTop(); !c->eof(); c->skip())
        out << c->value(u"sifra").text().trimmed();
    framework::DataFunc::DBCloseAlias(*s, alias);
    return out;
}

} // namespace masterdata
