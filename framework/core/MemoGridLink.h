#pragma once
// What a form asks of the memo grids registered in its aMemoGrids: read the rows
// from the memo field (refresh, revert) and write them back (before a save).

namespace framework {

class MemoGridLink {
public:
    virtual ~MemoGridLink() = default;
    virtual void readmemodata() = 0;
    // False when the rows could not be kept in the memo (a value the memo's format
    // refuses): the save stops before anything is written.
    virtual bool writememodata() = 0;
};

} // namespace framework
