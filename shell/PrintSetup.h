#pragma once
// Wires printing into the framework: F2 opens the print manager, which prints
// through the report engine with layouts from the resources folder.

#include <QString>

namespace shell {

class PrintSetup {
public:
    // resourcesDir: the folder that obl_obr's relative layout files are read from;
    // machineId: this workstation's id (oapp.cLocalMachineID).
    static void install(const QString& resourcesDir, const QString& machineId);
};

} // namespace shell
