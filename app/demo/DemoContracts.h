#pragma once
// The tariff matrices of the demo contracts' items (ugo_sta rows "DEMOUS...").
// Each item without tariff rows gets its matrix from the builder the contract form
// uses, then its demo services, rules, formulas and amounts. An item that has its
// matrix already is left alone.

#include "platform/db/Database.h"

class DemoContracts {
public:
    // The rows added, or -1 with error (nothing of the failing item is written).
    static int apply(platform::Database& db, QString* error);
};
