/*
 * Registers a function at run time and shows that a report expression can call it next to the
 * fixed functions, while Expression::parse still rejects its name.
 */
#include "framework/expr/ExprCall.h"
#include "framework/expr/Expression.h"
#include "framework/expr/ExpressionReportAdapter.h"
#include "framework/expr/ReportFunctions.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace framework;
using platform::Value;

namespace {

Value twice(ExprCall& call)
{
    QString t;
    // When the argument cannot be had as text, an empty value is returned and t is not used.
    if (!call.text(0, &t))
        return Value();
    return Value(t + t);
}

// The registry is handed the address and later finds the function by it, so the object lives at
// namespace scope and outlasts the test body.
const ExprFunction Twice{"RPT_TWICE", 1, 1, twice, "text twice (test)"};
const ExprFunction FixedName{"UPPER", 1, 1, twice, "clashes with the fixed set"};

} // namespace

TEST(ReportFunctions, ReachReportExpressionsOnly)
{
    ReportFunctions::add(&Twice);
    EXPECT_FALSE(ReportFunctions::add(&Twice)) << "a name is added once";
    EXPECT_FALSE(ReportFunctions::add(&FixedName)) << "the fixed set keeps its names";
    EXPECT_TRUE(ReportFunctions::all().contains(&Twice));

    ExpressionReportAdapter reports;
    QString why;
    auto e = reports.compile(QStringLiteral("rpt_twice('ab') + UPPER('c')"), &why);
    ASSERT_TRUE(e) << why.toStdString();
    testsupport::TestDatabase tdb;
    platform::DataSession s(tdb.db());
    EXPECT_EQ(reports.evaluate(*e, s, &why), Value("ababC")) << why.toStdString();

    Expression plain = Expression::parse(QStringLiteral("RPT_TWICE('ab')"));
    EXPECT_FALSE(plain.isValid()) << "other expressions do not see them";
    EXPECT_EQ(plain.error().code, ExprError::Code::UnknownFunction);
}
