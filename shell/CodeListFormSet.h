#pragma once
// A code list of the shell: the lookup form set over one table (or cursor) opened
// under its own name, a read-only browse grid of its fields and a data form of
// labelled boxes bound to them, an edit box for a memo.

#include "framework/lookup/xfrmsetdatalookup.h"

#include <QStringList>
#include <QTableView>

class QGridLayout;

namespace framework {
class xtxtbase;
}

namespace shell {

class CodeListFormSet : public framework::xfrmsetdatalookup {
    Q_OBJECT
public:
    // A box of the data form: its field (empty: bound to no field) and its label
    // (empty: none); `sameRow` puts it beside the box before it.
    struct Box {
        QString field;
        QString label;
        bool sameRow = false;
        bool readonly = false;
    };

    CodeListFormSet(QString table, const QString& title, QList<Box> boxes, platform::Database* db = nullptr,
                    QObject* parent = nullptr);

    const QString& table() const { return table_; }
    // The data form's text box of a field; nullptr when the form has none.
    framework::xtxtbase* box(const QString& field) const;
    // The data form's labels, in their order.
    QStringList labels() const;

protected:
    // Opens the table and goes to its first row.
    bool load() override;
    void unload() override;
    void createforms() override;
    // The standard grid over the alias that the loading left selected.
    QTableView* makebrowsegrid(QWidget* parent) override;
    // Fields the browse grid leaves out.
    virtual QStringList hiddenfields() const { return {}; }
    // The widget that shows a box on the data form: a bound text box, or an edit
    // box for a memo field.
    virtual QWidget* makeboxwidget(const Box& box, QWidget* parent);
    // The grid of the data form, for rows a code list adds after the boxes.
    QGridLayout* datalayout() const { return layout_; }

private:
    void builddataform(framework::xfrmstd* form);

    QString table_;
    QList<Box> boxes_;
    QGridLayout* layout_ = nullptr;
};

} // namespace shell
