#pragma once
// The search popup of a browse form: the user types, and the grid's table moves
// to the first record whose field in the grid's current column begins with the
// text. Modeless, on top, inside the main window.

#include "framework/forms/xfrm.h"

#include "platform/value/Value.h"

#include <QPointer>
#include <QRect>

class QLineEdit;

namespace framework {

class xfrmsetdatastd;

class xfrmsrch : public xfrm {
    Q_OBJECT
public:
    // `column` is the display position of the grid's current column (from 0).
    xfrmsrch(QWidget* caller, xfrmsetdatastd* provider, int column, QWidget* parent = nullptr);
    ~xfrmsrch() override;

    // Registers the popup as the one the SEARCH task opens.
    static void install();

    void prepare();
    // One search for the typed text; true when a record was found.
    bool search();
    // The text typed by the user: an interactive change.
    void typetext(const QString& text);
    // Closes the popup (deleted later).
    void closepopup();
    // The UI area in the coordinates the popup's window is placed in; an empty
    // width or height when the area has none.
    static QRect uiarea();
    // Moves and shrinks the popup's window into the UI area: its left and top edges
    // never outside it, its size at most the area's.
    void keepinsidearea();

    QLineEdit* txtsearch() const { return txt_; }

    QPointer<QWidget> ocaller;
    QPointer<xfrmsetdatastd> oprovider;
    int nactivecolumn = 0;
    QString calias;
    QString cfield;
    QString cmode;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* txt_ = nullptr;
    bool closing_ = false;
};

} // namespace framework
