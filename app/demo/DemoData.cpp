#include "app/demo/DemoData.h"

#include "app/demo/DemoContracts.h"
#include "platform/db/ConfigRows.h"

int DemoData::apply(platform::Database& db, QString* error)
{
    const int rows = platform::ConfigRows::apply(db, folder(), error);
    if (rows < 0)
        return rows;
    const int matrices = DemoContracts::apply(db, error);
    return matrices < 0 ? matrices : rows + matrices;
}
