/*
 * Name lookups over the loaded dashboard, and the list of forms it can open. The lookups scan in
 * file order, ignore case and return the first match. The pointers they return lead into the
 * model's own lists, so they hold only while those lists stay unchanged.
 */
#include "shell/DashboardModel.h"

namespace shell {

const DashboardModel::Folder* DashboardModel::Navigator::folder(const QString& folderName) const
{
    for (const Folder& f : folders) {
        if (f.name.compare(folderName, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

bool DashboardModel::hasMember(const QString& name) const
{
    for (const Member& m : members) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const DashboardModel::Navigator* DashboardModel::navigator(const QString& name) const
{
    for (const Navigator& n : navigators) {
        if (n.name.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
    }
    return nullptr;
}

const DashboardModel::Menu* DashboardModel::menu(const QString& name) const
{
    for (const Menu& m : menus) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

namespace {

// Actions of another kind are passed over. The contains() test keeps a form at the position where
// it was first met.
void addForm(QStringList& out, const DashboardAction& a)
{
    if (a.kind() == DashboardAction::Kind::DoForm && !out.contains(a.formKey()))
        out.append(a.formKey());
}

// Depth first: an item's own form comes before the forms of its sub-menu, at whatever depth.
void addItemForms(QStringList& out, const QList<DashboardModel::MenuItem>& items)
{
    for (const DashboardModel::MenuItem& it : items) {
        addForm(out, it.action);
        addItemForms(out, it.items);
    }
}

} // namespace

QStringList DashboardModel::formNames() const
{
    QStringList out;
    for (const Navigator& n : navigators)
        for (const Folder& f : n.folders)
            for (const Button& b : f.buttons)
                addForm(out, b.action);
    for (const Menu& m : menus)
        for (const Pad& p : m.pads)
            addItemForms(out, p.items);
    return out;
}

} // namespace shell
