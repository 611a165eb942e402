// The register window base: edited or not, it closes at the first request.

#include "framework/binding/xchkstd.h"
#include "framework/forms/xfrmreport.h"
#include "tests/framework/FormSetFixture.h"

#include <functional>

using namespace formsettest;

namespace {

using ReportFormTest = FormSetTest;

// The same two steps run for each way of closing: ticking the box makes lupdated() true, then the
// request must close the form without a second one.
TEST_F(ReportFormTest, AnEditedRegisterWindowClosesAtTheFirstRequest)
{
    const std::function<void(framework::xfrmreport*)> requests[] = {
        [](framework::xfrmreport* f) { f->exectask(QStringLiteral("EXIT")); },
        [](framework::xfrmreport* f) { f->close(); },
    };
    int i = 0;
    for (const auto& request : requests) {
        // The QPointer turns null once the form is destroyed, which is what the check after
        // flush() reads.
        QPointer<framework::xfrmreport> form = new framework::xfrmreport;
        auto* box = new framework::xchkstd(form);
        box->tick(true);
        ASSERT_TRUE(form->lupdated()) << "a ticked box marks the window edited";
        request(form);
        flush();
        EXPECT_TRUE(form.isNull()) << i;
        // Deleting null does nothing, so this only frees a form that stayed open after a failed
        // expectation.
        delete form.data();
        ++i;
    }
}

} // namespace
