#pragma once
// A compiled expression of a report layout (a field, a condition, a group key).
// Each expression implementation derives its own compiled form from it.

namespace platform {

class ReportExpr {
public:
    virtual ~ReportExpr() = default;
};

} // namespace platform
