#include "framework/procs/DataFunc.h"

#include "framework/procs/IniString.h"
#include "platform/db/Database.h"

using namespace platform;

namespace framework {

namespace {

Cursor* aliasList(DataSession& s, bool create)
{
    if (Cursor* c = s.cursor(QString::fromLatin1(DataFunc::AliasList)))
        return c;
    if (!create)
        return nullptr;
    QString selected = s.selectedAlias();
    bool made = s.createCursor(QString::fromLatin1(DataFunc::AliasList),
                               {FieldDef::make(QStringLiteral("tablename"), FieldType::Character, 60),
                                FieldDef::make(QStringLiteral("tablealias"), FieldType::Character, 40),
                                FieldDef::make(QStringLiteral("opencount"), FieldType::Numeric, 4, 0)});
    if (selected.isEmpty())
        s.selectNone();
    else
        s.select(selected);
    return made ? s.cursor(QString::fromLatin1(DataFunc::AliasList)) : nullptr;
}

// The row of the alias, compared exactly at 40 characters: the current one when it is
// (an open and its close, or the same alias opened again), else the first from the top.
bool findRow(Cursor& list, const QString& alias)
{
    QString key = alias.left(40).leftJustified(40, u' ');
    if (!list.eof() && !list.bof() && list.value(u"tablealias").text() == key)
        return true;
    for (list.goTop(); !list.eof(); list.skip())
        if (list.value(u"tablealias").text() == key)
            return true;
    return false;
}

// The alias opened unless it is, under table buffering when nothing is pending;
// nullptr when it cannot be opened.
Cursor* openAlias(DataSession& s, const QString& table, const QString& alias)
{
    if (!s.isOpen(alias) && !s.use(table, alias))
        return nullptr;
    Cursor* c = s.cursor(alias);
    if (c && !c->hasPendingChanges())
        c->setBufferMode(5);
    return c;
}

// After a close: the alias selected before it again, none when it has gone.
void selectAgain(DataSession& s, const QString& selected)
{
    if (!selected.isEmpty() && s.isOpen(selected))
        s.select(selected);
    else
        s.selectNone();
}

} // namespace

bool DataFunc::DBOpenAlias(DataSession& session, const QString& tctable, const QString& tcalias)
{
    if (!openAlias(session, tctable, tcalias))
        return false;
    Cursor* list = aliasList(session, true);
    if (list) {
        if (findRow(*list, tcalias)) {
            list->setValue(u"opencount", list->value(u"opencount").number() + 1);
        } else {
            list->append();
            list->setValue(u"tablename", tctable);
            list->setValue(u"tablealias", tcalias);
            list->setValue(u"opencount", Decimal(1));
        }
    }
    session.select(tcalias);
    return true;
}

bool DataFunc::DBCloseAlias(DataSession& session, const QString& tcalias)
{
    if (!session.isOpen(tcalias))
        return false;
    QString selected = session.selectedAlias();
    Cursor* list = aliasList(session, false);
    if (list && findRow(*list, tcalias)) {
        Decimal n = list->value(u"opencount").number();
        if (n > Decimal(0)) {
            n -= 1;
            list->setValue(u"opencount", n);
        }
        if (n.isZero())
            session.close(tcalias);
    }
    selectAgain(session, selected);
    return true;
}

bool DataFunc::WithAlias(DataSession& session, const QString& tctable, const QString& tcalias,
                         const std::function<void(Cursor&)>& fn)
{
    const bool open = session.isOpen(tcalias);
    Cursor* list = aliasList(session, false);
    bool unchanged = false;
    if (list && findRow(*list, tcalias)) {
        const Decimal n = list->value(u"opencount").number();
        unchanged = n.isZero() ? !open : open && n > Decimal(0);
    }
    if (!unchanged) {
        if (!DBOpenAlias(session, tctable, tcalias))
            return false;
        if (Cursor* c = session.cursor(tcalias))
            fn(*c);
        DBCloseAlias(session, tcalias);
        return true;
    }
    // as the pair does, without counting up and down again
    Cursor* c = openAlias(session, tctable, tcalias);
    if (!c)
        return false;
    session.select(tcalias);
    fn(*c);
    const QString selected = session.selectedAlias();
    if (!open)
        session.close(tcalias);
    selectAgain(session, selected);
    return true;
}

int DataFunc::DBGetFldProp(DataSession& session, const QString& tccontrolsource, ValueArray* taretarray)
{
    qsizetype dot = tccontrolsource.indexOf(u'.');
    if (dot <= 0)
        return 0;
    // The table the database knows under the alias's name, whatever table the alias
    // is open on; a cursor of that name is no table.
    const QString alias = tccontrolsource.left(dot).trimmed();
    if (const Cursor* c = session.cursor(alias); c && !c->isTable())
        return 0;
    Value comment = session.database().fieldProperty(alias, QStringView(tccontrolsource).mid(dot + 1).trimmed(),
                                                     u"COMMENT");
    if (!comment.isText())
        return 0;
    return IniString::ParseIniStr(comment.text(), QString(), QString(), taretarray);
}

bool DataFunc::GoRecord(DataSession& session, const QString& tcposition, const QString& tcalias)
{
    Cursor* c = tcalias.isNull() ? session.selected() : session.cursor(tcalias);
    if (!c)
        return false;
    QString pos = tcposition.trimmed().toUpper();
    if (pos.startsWith(u"TOP"))
        c->goTop();
    else if (pos.startsWith(u"BOTTOM"))
        c->goBottom();
    else if (bool ok = false; pos.toLongLong(&ok), ok)
        c->goRecord(pos.toLongLong());
    return true;
}

} // namespace framework
