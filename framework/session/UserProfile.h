#pragma once
// The settings profile of the logged-in user: per profile and object path, the
// ini string of a form's, grid's, column's or button's geometry, kept in table
// `settings` (profile_id, obj_id, settings) and read through its tag "settings".
// It works in a data session of its own; every put is committed at once.

#include "framework/messages/MessageSink.h"
#include "framework/core/ProfileStore.h"
#include "framework/core/ValueArray.h"
#include "platform/db/DataSession.h"

namespace framework {

class UserProfile : public ProfileStore {
public:
    static constexpr const char* Table = "data!settings";
    static constexpr const char* Alias = "settings";
    static constexpr const char* Tag = "settings";

    // Failed puts are told to the sink (the current one when none is given).
    explicit UserProfile(platform::Database& db, MessageSink* sink = nullptr);

    // Ten blanks until set; an empty id (a user without a profile) is kept as blanks.
    QString profile_id() const { return profileId_; }
    void setProfileId(const QString& id) { profileId_ = id; }

    // Opens table `settings` in the profile's data session; it stays open.
    bool LoadProfile();
    void UpdateProfile() {}
    bool CloseProfile();

    // The object's settings as [name, value] rows; their count. 0 (the array left as it
    // was) when the object has no row or its row holds no settings.
    int getsettings(const QString& objectPath, ValueArray* settings);
    // Stores the rows as the object's settings text (NAME=value lines) and commits.
    bool putsettings(const QString& objectPath, const ValueArray& settings);

    // ProfileStore: the object's settings text, and storing one. A put that another
    // workstation's change of the same row makes fail is done again once on the row as
    // it is now (the later release wins); a put that still fails is told to the sink
    // and returns false.
    QString get(const QString& objectPath) override;
    bool put(const QString& objectPath, const QString& ini) override;

    platform::DataSession& session() { return session_; }

private:
    platform::Cursor* table();
    bool seekRow(platform::Cursor& c, const QString& objectPath);
    bool writeOnce(platform::Cursor& c, const QString& objectPath, const QString& ini);

    platform::DataSession session_;
    MessageSink* sink_;
    QString profileId_ = QString(10, u' ');
};

} // namespace framework
