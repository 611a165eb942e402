// The browse grid over a generated table of a million rows on PostgreSQL, loaded
// through the engine: its first screen, its way to row 500,000, a jump to the middle
// and its memory (GridScenes), against plain Qt views. Runs on the server that
// libpq's environment names, in a schema of its own that is dropped at the end.

#include "bench/support/GridRatios.h"

int main(int argc, char** argv)
{
    return bench::GridRatios::program(argc, argv, true);
}
