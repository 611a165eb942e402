#pragma once
// A code list built from its descriptor: the lookup form set over one table opened
// under its own name, a read-only browse grid of its fields and a data form of
// labelled boxes bound to them (text boxes, check boxes, edit boxes for memos,
// option groups and drop-down lists, built by BoxBuilder). A list without a caption
// titles its windows with its table's; a list whose browse opens maximised fills
// the work area. A list with behaviour of its own derives from it.

#include "framework/lookup/CodeListDescriptor.h"
#include "framework/lookup/xfrmsetdatalookup.h"

#include <QStringList>
#include <QTableView>

class QGridLayout;

namespace framework {

class xtxtbase;

class CodeListFormSet : public xfrmsetdatalookup {
    Q_OBJECT
public:
    using Box = CodeListDescriptor::Box;

    explicit CodeListFormSet(CodeListDescriptor descriptor, platform::Database* db = nullptr, QObject* parent = nullptr);

    const CodeListDescriptor& descriptor() const { return d_; }
    const QString& table() const { return d_.table; }
    // The data form's text box of a field; nullptr when the form has none.
    xtxtbase* box(const QString& field) const;
    // The data form's control of a field, whatever its kind; nullptr when none.
    QWidget* control(const QString& field) const;
    // The data form's labels, in their order, those inside its rows too (headings
    // left out).
    QStringList labels() const;
    bool setstartmode() override;

protected:
    // Opens the table under its own name with the list's buffering and goes to its
    // first row.
    bool load() override;
    void unload() override;
    void createforms() override;
    // The standard grid over the alias that the loading left selected.
    QTableView* makebrowsegrid(QWidget* parent) override;
    // Fields the browse grid leaves out: the descriptor's.
    virtual QStringList hiddenfields() const { return d_.gridomit; }
    using Kind = CodeListDescriptor::Kind;
    // The widget that shows a box on the data form, bound to its field and set up.
    virtual QWidget* makeboxwidget(const Box& box, QWidget* parent);
    // The control of a box's kind before it is bound (a list with boxes of its own
    // behaviour gives them here).
    virtual QWidget* newbox(const Box& box, Kind kind, QWidget* parent);
    // The label of a box: its own, else the field's caption in the database.
    QString labelof(const Box& box) const;
    // The grid of the data form, for rows a code list adds after the boxes.
    QGridLayout* datalayout() const { return layout_; }

private:
    void builddataform(xfrmstd* form);

    CodeListDescriptor d_;
    QGridLayout* layout_ = nullptr;
    bool filled_ = false;   // the maximised browse form was given the work area
};

} // namespace framework
