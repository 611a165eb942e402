#pragma once
// The workstation: its machine name as `device_id` and the fiscal device code
// `fisdevcode`, always "1". Creating it reads no table.

#include "framework/session/SessionObject.h"

namespace framework {

class Devices : public SessionObject {
public:
    static constexpr const char* Table = "devices";

    explicit Devices(platform::Database& db, const std::optional<QString>& device_id = std::nullopt);

    // Copies the row of `devices` whose `device_id`, trimmed, equals the object's,
    // trimmed (blank values when there is none or the name is blank). Errors are ignored.
    void loadData();
    // Meant to add a row for an unknown workstation; it adds nothing.
    void adddevice(const QString& machineName);
};

} // namespace framework
