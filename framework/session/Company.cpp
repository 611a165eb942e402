/*
 * Loads the first row of the company table and unpacks the customs settings held as XML in one of
 * its fields. loadData() fills a property bag with defaults, and loadNcts() replaces one of them
 * through a short-lived cursor.
 */
#include "framework/session/Company.h"

#include "framework/procs/MemoRows.h"

using namespace platform;

namespace framework {

Company::Company(Database& db, const QString& companyId) : SessionObject(db, false)
{
    (void)companyId;
}

Company::~Company() = default;

void Company::loadData()
{
    // Errors of the company object are ignored.
    loadRow(QString::fromLatin1(Table), Match::FirstRow);
    // Defaults go in first, so an empty or unreadable XML text leaves "00" in LRNPref.
    ncts_ = std::make_unique<PropertyBag>();
    ncts_->set(QStringLiteral("LRNPref"), QStringLiteral("00"));
    ncts_->set(QStringLiteral("G2BICRpref"), QString());
    const QString xml = text(u"nctsdata");
    if (!xml.trimmed().isEmpty())
        loadNcts(xml);
}

void Company::loadNcts(const QString& xml)
{
    const QString alias = QStringLiteral("company_ncts");
    DataSession& s = session();
    if (!s.createCursor(alias, {FieldDef::make(QStringLiteral("lrnpref"), FieldType::Character, 2)}))
        return;
    Cursor* c = s.cursor(alias);
    // The value is taken only when the read succeeds and gives at least one row.
    if (c && MemoRows(MemoRows::Format::Xml, QString()).read(*c, xml) && c->goTop() && !c->eof())
        ncts_->set(QStringLiteral("LRNPref"), c->value(u"lrnpref"));
    s.close(alias);
}

} // namespace framework
