#pragma once
// The services list: the code list of usluge with the grid of the service's texts
// in foreign languages (usluge.ino_txt), edited through the work cursor
// usluge_ino_txt: a language code of three characters (upper case) and a text of
// up to 80; rows without a text are left out of the memo.

#include "framework/lookup/CodeListFormSet.h"

namespace masterdata {

class MemoColumnGrid;

class UslugeFormSet : public framework::CodeListFormSet {
    Q_OBJECT
public:
    static constexpr const char* TextCursor = "usluge_ino_txt";

    using CodeListFormSet::CodeListFormSet;

    // The grid of the foreign texts on the data form; nullptr before it exists.
    MemoColumnGrid* inotxtgrid() const;

    void setdatasources() override;

protected:
    bool load() override;
    void unload() override;
    void createforms() override;
};

} // namespace masterdata
