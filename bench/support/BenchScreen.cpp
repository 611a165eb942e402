/*
 * Registers an MDI area with the framework for the lifetime of one object.
 */
#include "bench/support/BenchScreen.h"

#include "framework/forms/FrameworkContext.h"

#include <QCoreApplication>

namespace bench {

BenchScreen::BenchScreen() : area_(std::make_unique<QMdiArea>())
{
    area_->resize(1366, 768);
    area_->show();
    framework::FrameworkContext::instance().setMdiArea(area_.get());
}

BenchScreen::~BenchScreen()
{
    framework::FrameworkContext::instance().setMdiArea(nullptr);
    area_->closeAllSubWindows();
    // Deletions posted by the closing forms run here, while the area still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace bench
