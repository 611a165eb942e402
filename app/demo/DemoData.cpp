#include "app/demo/DemoData.h"

#include "platform/db/ConfigRows.h"

int DemoData::apply(platform::Database& db, QString* error)
{
    return platform::ConfigRows::apply(db, folder(), error);
}
