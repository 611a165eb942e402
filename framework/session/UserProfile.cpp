/*
 * Keeps settings text per profile and object path in one table, opened on first need. Reading and
 * writing share one seek, whose key starts with the profile id, so the id must be set before the
 * first get or put to reach that user's rows. A put finds or appends the row, stores the text and
 * commits, with one repeat after a conflict or a lock.
 */
#include "framework/session/UserProfile.h"

#include "framework/procs/DataFunc.h"
#include "framework/procs/IniString.h"

namespace framework {

using platform::Cursor;
using platform::EngineError;

UserProfile::UserProfile(platform::Database& db, MessageSink* sink)
    : session_(db, platform::SessionSettings::setBlock(true)), sink_(sink)
{
}

bool UserProfile::LoadProfile()
{
    // An open table is used as it is, so each get and put can call this without opening it again.
    if (session_.isOpen(QString::fromLatin1(Alias)))
        return true;
    return DataFunc::DBOpenAlias(session_, QString::fromLatin1(Table), QString::fromLatin1(Alias));
}

bool UserProfile::CloseProfile()
{
    return DataFunc::DBCloseAlias(session_, QString::fromLatin1(Alias));
}

Cursor* UserProfile::table()
{
    if (!LoadProfile())
        return nullptr;
    return session_.cursor(QString::fromLatin1(Alias));
}

bool UserProfile::seekRow(Cursor& c, const QString& objectPath)
{
    // the key: both fields at their full width, a longer path cut to its field
    const platform::FieldDef* p = c.def().field(u"profile_id");
    const platform::FieldDef* o = c.def().field(u"obj_id");
    if (!p || !o)
        return false;
    // Padding keeps both parts of the key at fixed positions. With field widths 4 and 6, the id
    // "7" and the path "main" give "7", three blanks, "main" and two blanks.
    const QString key = profileId_.leftJustified(p->width, u' ', true) + objectPath.leftJustified(o->width, u' ', true);
    return c.seek(key, QString::fromLatin1(Tag));
}

QString UserProfile::get(const QString& objectPath)
{
    Cursor* c = table();
    if (!c || !seekRow(*c, objectPath))
        return QString();
    return c->value(u"settings").text();
}

int UserProfile::getsettings(const QString& objectPath, ValueArray* settings)
{
    const QString ini = get(objectPath);
    if (ini.isEmpty() || !settings)
        return 0;
    // A negative count from the parser reaches the caller as 0.
    return std::max(0, IniString::ParseIniStr(ini, QString(), QString(), settings));
}

bool UserProfile::putsettings(const QString& objectPath, const ValueArray& settings)
{
    return put(objectPath, IniString::arraytoini(settings, session_.settings()));
}

bool UserProfile::writeOnce(Cursor& c, const QString& objectPath, const QString& ini)
{
    // seeking reads the row again, so a change of another workstation is seen
    if (!seekRow(c, objectPath)) {
        // A failed seek means either that the row does not exist or that the engine failed. Only
        // the first case may append; otherwise a read error could lead to a second row for the
        // same key.
        if (!c.lastError().ok())
            return false;
        if (!c.append() || !c.setValue(u"profile_id", profileId_) || !c.setValue(u"obj_id", objectPath))
            return false;
    }
    // Equal text needs no write, but only on an unchanged row. A row just appended must go on to
    // the commit even when its text and the new text are both empty.
    if (c.value(u"settings").text() == ini && c.rowState() == Cursor::RowState::Unchanged)
        return true;
    return c.setValue(u"settings", ini) && c.commit();
}

bool UserProfile::put(const QString& objectPath, const QString& ini)
{
    Cursor* c = table();
    if (!c) {
        MessageSink::orCurrent(sink_)->error(
            QStringLiteral("Postavke izgleda \"%1\" nisu spremljene: tablica postavki se ne može otvoriti.")
                .arg(objectPath.trimmed()));
        return false;
    }
    EngineError why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (writeOnce(*c, objectPath, ini))
            return true;
        // The error is taken before the revert so that the message and the retry test below see
        // why the write failed. The revert drops the pending change, so a second attempt starts
        // from the stored row.
        why = c->lastError();
        c->revert();
        // only another workstation's change of the row, or its lock, is worth a second try
        if (why.code != EngineError::Code::Conflict && why.code != EngineError::Code::Busy)
            break;
    }
    MessageSink::orCurrent(sink_)->error(QStringLiteral("Postavke izgleda \"%1\" nisu spremljene: %2")
                                             .arg(objectPath.trimmed(), why.message));
    return false;
}

} // namespace framework
