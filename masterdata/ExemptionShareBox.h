#pragma once
// The cell box of an exemption row's share ("Osl. %"): a share outside 0..100 is
// refused with a message, since it would turn the tax negative.

#include "framework/binding/xtxtbase.h"

namespace masterdata {

class ExemptionShareBox : public framework::xtxtbase {
    Q_OBJECT
public:
    using xtxtbase::xtxtbase;

    bool datavalid(framework::ValueArray& laData) override;
};

} // namespace masterdata
