#include "framework/session/Devices.h"

#include "framework/procs/TextUtil.h"

namespace framework {

Devices::Devices(platform::Database& db, const std::optional<QString>& device_id) : SessionObject(db, false)
{
    setProperty(QStringLiteral("device_id"), QString());
    setProperty(QStringLiteral("uq_id"), QString());
    if (device_id) {
        setProperty(QStringLiteral("device_id"), *device_id);
        setProperty(QStringLiteral("fisdevcode"), QStringLiteral("1"));
    }
}

void Devices::loadData()
{
    // The name as this workstation gave it, before the row can overwrite it.
    const QString name = text(u"device_id");
    // Errors of the workstation object are ignored.
    loadRow(QString::fromLatin1(Table), Match::Trimmed, QStringLiteral("device_id"), name);
    if (!TextUtil::trimBlanks(name).isEmpty() && TextUtil::trimBlanks(text(u"device_id")).isEmpty())
        adddevice(TextUtil::trimBlanks(name));
}

void Devices::adddevice(const QString& machineName)
{
    // No row is added for an unknown workstation.
    (void)machineName;
}

} // namespace framework
