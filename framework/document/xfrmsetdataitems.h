#pragma once
// The header/items form set: a browse of headers (frmBrowse), the data form of one
// header (frmData), a browse of the current header's items (frmBrowse1) and the
// data form of one item (frmdata1), each replacing the other on screen:
//
//   frmBrowse  --NEW, EDIT-->  frmData  --header task-->  frmBrowse1  --NEW, EDIT-->  frmdata1
//      ^  SAVE, REVERT (Ctrl+W, Esc)  |     ^        EXIT (Esc)       |   ^  SAVE, REVERT  |
//      +------------------------------+     +-------------------------+   +----------------+
//
// A business form set derives from it and declares everything in a Layout that it
// hands to the constructor; it overrides only what is its own (rowerror, hooks):
//
//   Layout l;
//   l.header = {"TECLIST", "teclist", {"uq_id", "nid_val"}, boxes};   alias, table, fields its
//   l.items = {"TECAJI", "tecaji", {"id_liste", "uq_id"}, boxes};      grid leaves out, data form
//   l.condition = "ID_LISTE=TECLIST.UQ_ID";   the items of the header's current row
//   l.flags = "MUDR";                          the rule's letters (M U D A R)
//   l.linkfield = "id_liste";                  set from the header's l.keyfield ("uq_id")
//                                              at every item save
//   l.task = "TECAJI"; l.taskcaption = "Tečaji";           frmData's task and its button
//   l.itembrowsecaption = "Pregled tečaja"; l.itemdatacaption = "Unos / Ispravak  tečaja";
//   l.cobrasci = "TECLIST";                    print-form ids of the header browse (F2)
//   l.itemkeypreview = false;                  Ctrl+W/Esc of frmdata1 only off its boxes
//   TeclistFormSet::TeclistFormSet() : xfrmsetdataitems(l) { citem_id = ...; caption = ...; }
//
// The member forms take their captions from the form set's caption (" - pregled",
// " - unos/izmjena") and from the layout.
//
// Boxes are those of the code lists (CodeListDescriptor::Box: field, label, kind,
// samerow, readonly); a level's copies name, by a box's field, the columns of the
// pick it accepts that go into other fields of the row (a currency box showing the
// letter code: {"cid_val", {{"SIFRA", "nid_val"}}}); their lookups and checks come from the field comment
// settings. Both tables are opened under their aliases with optimistic table
// buffering, the header selected, the items filtered by the condition (which follows
// the header's current row). The form set's data sources are the header (master)
// and the items (parent the header); its one rule is header -> items with the flags.
//
// The tasks:
// - frmBrowse: the framework's browse tasks (NEW, EDIT, DELETE after "Želite obrisati
//   podatak ?", EXIT, moves); the item forms then show the current header's items.
// - frmData: the header task saves the header (its items by the rule) and, only on
//   success, puts the header back into browse mode with navigation, shows the items'
//   browse and hides the header form; a failed save keeps the form, its edits and
//   the navigation lock. A header without a current row has no items to show. SAVE
//   and REVERT are the framework's ("Vrati" is REVERT).
// - frmBrowse1: NEW, EDIT, SEARCH; DELETE asks the same question first; EXIT shows
//   frmData again. frmdata1: SAVE and REVERT, back to the items' browse with the
//   item in browse mode only on success. Other tasks, moves included, do nothing.
// - Every item save links the item to the header (linkfield := keyfield); every save
//   of the header or an item asks rowerror() for the alias: a row it refuses is not
//   saved, the reason is shown and the edits stay. A successful item save shows the
//   header form anew.
// A form set with more to it overrides load() (more tables or cursors, after the
// base's), setdatasources() and setrefintrules() (more rows, after the base's),
// makegrid() and makedataform() (page frames, memo grids), formtask() (its own task
// names, then the base's), headertasksave() (a header the task need not save),
// formbeforesave() (a member form's own step before its save) and the hooks of
// xfrmsetdatastd.
// The item forms have no close box; their keys are the standard ones (Ctrl+N, Ctrl+I,
// Ctrl+B, Esc on the browse; Ctrl+W, Esc on the data form, which with
// itemkeypreview false act only while no box of the form has the focus).

#include "framework/forms/xfrmsetdatastd.h"
#include "framework/lookup/CodeListDescriptor.h"

#include <QHash>
#include <QPointer>
#include <QTableView>

class QGridLayout;

namespace framework {

class xfrmstdpart;

class xfrmsetdataitems : public xfrmsetdatastd {
    Q_OBJECT
public:
    using Box = CodeListDescriptor::Box;

    // One level: the header or the items.
    struct Level {
        QString alias;              // upper case, as the data sources name it
        QString table;              // opened from the database under the alias
        QStringList gridomit;       // fields its browse grid shows no column of
        QList<Box> boxes;           // its data form
        // field of a box -> the columns of its accepted pick copied into fields of the row
        QHash<QString, QList<std::pair<QString, QString>>> copies;
    };
    struct Layout {
        Level header;
        Level items;
        QString condition;          // over an item row: true for the current header's items
        QString flags = QStringLiteral("MUDR");
        QString linkfield;          // item field naming its header
        QString keyfield = QStringLiteral("uq_id");   // the header field it names
        QString task;               // the header task of frmData; none: no task, no button
        QString taskcaption;        // its button
        QString itembrowsecaption;
        QString itemdatacaption;
        QString cobrasci;           // print-form ids of frmBrowse
        bool itemkeypreview = true; // key preview of frmdata1
    };

    explicit xfrmsetdataitems(Layout layout, platform::Database* db = nullptr, QObject* parent = nullptr);

    // A box of a level: its field, its label (none: the field's caption; "" no
    // label), on the row of the box before it or on a row of its own.
    static Box box(const char* field, const char* label = nullptr, bool sameRow = false);
    ~xfrmsetdataitems() override;

    const Layout& layout() const { return layout_; }
    xfrmstd* itembrowse() const;   // frmBrowse1
    xfrmstd* itemdata() const;     // frmdata1
    // The browse grid of frmBrowse and of frmBrowse1.
    QTableView* browsegrid() const { return headerGrid_.data(); }
    QTableView* itemgrid() const { return itemGrid_.data(); }
    // The control of a field on the header's or the items' data form; nullptr when none.
    QWidget* control(const QString& alias, const QString& field) const;
    QStringList labels(const QString& alias) const;
    // A row of buttons under what the form holds (any member form).
    static void buttons(xfrmstd* form, const QList<QWidget*>& buttons);

    // The dispatcher of the member forms (their exectask). True.
    virtual bool formtask(xfrmstd& form, const QString& task);
    // The header task: saves the header and shows its items; true when they are shown.
    bool headertask();
    // A member form's own before-save step, before its memo grids are written and the
    // form set's save begins; false stops the save. True.
    virtual bool formbeforesave(xfrmstd& form, const QString& alias)
    {
        (void)form;
        (void)alias;
        return true;
    }

    bool setstartmode() override;
    bool beforesave(const QString& tcAlias) override;
    bool aftersave(const QString& tcAlias) override;
    void aftersavefail(const QString& tcAlias) override;
    void afterfaildelete(const QString& tcAlias) override;

protected:
    // The header written in an item's transaction (from the items' beforewrite), for a
    // header that keeps running totals of its items; `headerEdited`: it held this
    // workstation's edits. When the write fails because another workstation changed
    // the header meanwhile, and this one had no edits in it, the stored header is read
    // again once the save or delete has failed, so that a retry counts the item once.
    bool writeheaderwithitem(bool headerEdited);
    // Why the current row of the alias cannot be saved; "" when it can. Asked for
    // the header and for the items at every save of theirs.
    virtual QString rowerror(const QString& alias)
    {
        (void)alias;
        return QString();
    }
    // The save of the header task (frmData's save of its alias); the items show only
    // when it succeeds.
    virtual bool headertasksave(xfrmstd& headerForm);
    bool isheader(const QString& alias) const;
    bool isitems(const QString& alias) const;

    bool load() override;
    void unload() override;
    void createforms() override;
    void setdatasources() override;
    void setrefintrules() override;
    // The browse grid of a level on its browse form (named browsegrid).
    virtual QTableView* makegrid(xfrmstd* form, const Level& level);
    // The boxes of a level on its data form; the layout that holds them (its labels
    // are the level's labels), nullptr when the form has none.
    virtual QGridLayout* makedataform(xfrmstd* form, const Level& level);

private:
    xfrmstdpart* makeform(const QString& name, const QString& alias, bool closable);
    // The item forms and the header form show the header's current row and its items.
    void showitems();
    // The key of the header's current row; no value without one.
    platform::Value headerkey() const;
    bool deleteitem(xfrmstd& form);
    // The stored header read again and shown, after a write that failed on its change
    // elsewhere.
    void rereadstaleheader();

    Layout layout_;
    bool staleHeader_ = false;
    // the header whose items the item forms show
    std::optional<platform::Value> shownheader_;
    QPointer<QTableView> headerGrid_;
    QPointer<QTableView> itemGrid_;
    QGridLayout* headerLayout_ = nullptr;
    QGridLayout* itemLayout_ = nullptr;
};

} // namespace framework
