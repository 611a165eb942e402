#pragma once
// What the forms of one process share: the database their form sets open their
// data sessions on, the MDI area the shell shows them in (none in tests: forms
// then stay hidden widgets), where messages and geometry go, and the print
// manager's factory.

#include "framework/core/CtrlArray.h"
#include "framework/messages/MessageSink.h"
#include "framework/core/ProfileStore.h"

#include <QPointer>
#include <functional>
#include <memory>

class QMdiArea;
class QWidget;

namespace platform {
class Database;
class DataSession;
}

namespace framework {

class xfrm;

class FrameworkContext {
public:
    // Opens the print manager for a caller: the request (Caller_ID, StartMode,
    // cLinkMode, cObrasci) and the caller's data session, in which it runs. The print
    // manager registers itself in the caller's oPrintObject while it opens.
    using PrintManagerFactory = std::function<QObject*(CtrlArray& request, platform::DataSession& session)>;

    static FrameworkContext& instance();

    platform::Database* database() const { return database_; }
    // Also drops the default data session of the previous database: set it back to
    // null before the database goes.
    void setDatabase(platform::Database* db);

    QMdiArea* mdiArea() const;
    void setMdiArea(QMdiArea* area);
    // The form of the active subwindow; without an MDI area the form shown last
    // that is still shown.
    xfrm* activeForm() const;
    void noteShown(xfrm* form);

    MessageSink* sink() const { return MessageSink::orCurrent(sink_); }
    void setSink(MessageSink* sink) { sink_ = sink; }

    // Never null; the default keeps nothing.
    ProfileStore* profile() const { return profile_ ? profile_ : &noProfile_; }
    void setProfileStore(ProfileStore* store) { profile_ = store; }

    const PrintManagerFactory& printManagerFactory() const { return printManager_; }
    void setPrintManagerFactory(PrintManagerFactory f) { printManager_ = std::move(f); }

    // The data session of stand-alone forms that have none of their own; nullptr
    // without a database.
    platform::DataSession* defaultSession();

    // The UI area: a moved window keeps its left and top edges inside it.
    int uiLeft() const { return uiLeft_; }
    int uiTop() const { return uiTop_; }
    void setUiArea(int left, int top)
    {
        uiLeft_ = left;
        uiTop_ = top;
    }

private:
    FrameworkContext();
    ~FrameworkContext();

    platform::Database* database_ = nullptr;
    std::unique_ptr<platform::DataSession> defaultSession_;
    QPointer<QMdiArea> mdiArea_;
    QPointer<QWidget> lastShown_;
    MessageSink* sink_ = nullptr;
    ProfileStore* profile_ = nullptr;
    mutable ProfileStore noProfile_;
    PrintManagerFactory printManager_;
    int uiLeft_ = 0;
    int uiTop_ = 0;
};

} // namespace framework
