#pragma once
// The framework's task dispatchers of the standard form: the browse form and the
// data form of a form set, its item forms (frmBrowse1, frmdata1 ...), the member
// form without a dispatcher of its own and the stand-alone form. Task names are
// compared exactly; an unknown name does nothing. Every dispatcher answers true.

#include <QString>

class QWidget;

namespace framework {

class xfrmstd;

class FormTaskDispatcher {
public:
    static constexpr const char* DeleteQuestion = "Želite obrisati podatak ?";
    // Yes/No, stop icon, "Ne" the default button.
    static constexpr int DeleteQuestionType = 4 + 16 + 256;
    static constexpr int AnswerYes = 6;

    // Picks the dispatcher by the form's place in its form set.
    static bool dispatch(xfrmstd& form, const QString& task);

    static bool browsetask(xfrmstd& form, const QString& task);
    static bool datatask(xfrmstd& form, const QString& task);
    // An item browse form: `itemData` is its data form, `headerData` the form that
    // EXIT shows again (frmData).
    static bool itembrowsetask(xfrmstd& form, const QString& task, xfrmstd* itemData, xfrmstd* headerData);
    // An item data form: `itemBrowse` is shown again after a successful SAVE or REVERT.
    static bool itemdatatask(xfrmstd& form, const QString& task, xfrmstd* itemBrowse);
    static bool membertask(xfrmstd& form, const QString& task);
    static bool standalonetask(xfrmstd& form, const QString& task);

    // The item forms of a member form named frmBrowseN / frmdataN (case ignored);
    // nullptr when the form has no such partner.
    static xfrmstd* itemdataof(const xfrmstd& itemBrowse);
    static xfrmstd* itembrowseof(const xfrmstd& itemData);
    // The item number N of a form named frmBrowseN or frmdataN; empty otherwise.
    static QString itemsuffix(const xfrmstd& form);

    // The focused control of the form: the one that has the focus now, else the
    // one that had it last inside the form; nullptr when none.
    static QWidget* focusedcontrol(const xfrmstd& form);
    // Whether the control is a grid (a table view).
    static bool isgrid(const QWidget* control);

    // SEARCH: a search popup over the focused grid, kept in oSearchObject.
    static void opensearch(xfrmstd& form);
    // Gives the focus to the form's grid named browsegrid, when it has one.
    static void focusbrowsegrid(xfrmstd& form);

private:
    static void setmode(xfrmstd& form, int mode, bool canNavigate);
    static void addrow(xfrmstd& form, xfrmstd* dataForm);
    static void showinstead(xfrmstd& shown, xfrmstd& hidden);
};

} // namespace framework
