#pragma once
// The cell box of an exemption row's share ("Osl. %"): a share outside 0..100 would
// turn the tax negative; it is refused with a message and the share the cell was
// opened with is put back.

#include "framework/binding/xtxtbase.h"

namespace masterdata {

class ExemptionShareBox : public framework::xtxtbase {
    Q_OBJECT
public:
    using xtxtbase::xtxtbase;

    void refreshme() override;
    bool datavalid(framework::ValueArray& laData) override;

private:
    std::optional<platform::Value> opened_;   // the share first shown
};

} // namespace masterdata
