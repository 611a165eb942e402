#pragma once
// Where windows, grids and buttons keep their geometry per settings profile: one
// ini string per object path ("frmzbpos.frmbrowse"). The program installs the
// store over table `settings`; the default keeps nothing.

#include <QString>

namespace framework {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The ini string saved for the object path; empty when there is none.
    virtual QString get(const QString& objectPath) { (void)objectPath; return QString(); }
    // Saves the ini string of the object path; false when it could not be saved.
    virtual bool put(const QString& objectPath, const QString& ini)
    {
        (void)objectPath;
        (void)ini;
        return true;
    }
};

} // namespace framework
