/*
 * Offers a short fixed list of captions and codes and writes the chosen code into the caller's
 * parameter object. One loop in the constructor fills both aItems, which codeat and rowof read,
 * and the model rows_, which the list shows, so a row number means the same in both. pick stores
 * an answer without closing, and confirm does so for the current row and then closes. cancel takes
 * back an ok that an earlier pick has set, while reject leaves it standing.
 */
#include "shipments/zbirna/frmstatus.h"

#include "shipments/ShipmentCodes.h"

#include "framework/controls/xcbostd.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace shipments {

using platform::Value;

namespace {

constexpr int ListedStatuses = 6;   // blank and "010" to "050"

// Makes codes of different lengths comparable: "5" becomes two blanks and "5". The last argument
// cuts longer text, so "0105" becomes "010".
QString padl3(const QString& code)
{
    return code.rightJustified(3, u' ', true);
}

} // namespace

frmstatus::frmstatus(DialogParameter& param, QWidget* parent)
    : QDialog(parent), param_(param), cbostatcode_(new framework::xcbostd(this)),
      rows_(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("frmstatus"));
    setWindowTitle(Caption);
    setModal(true);
    cbostatcode_->setObjectName(QStringLiteral("cbostatcode"));

    cbostatcode_->aItems.reset(ListedStatuses, 2);
    const auto statuses = ShipmentCodes::statuses();
    // The second limit keeps the loop inside the table should it hold fewer statuses than the list
    // has rows.
    for (int i = 0; i < ListedStatuses && i < int(statuses.size()); ++i) {
        const QString caption = QString::fromUtf8(statuses[i].caption);
        const QString code = QString::fromLatin1(statuses[i].code);
        cbostatcode_->aItems.set(i, 0, Value(caption));
        cbostatcode_->aItems.set(i, 1, Value(code));
        rows_->appendRow({new QStandardItem(caption), new QStandardItem(code)});
    }
    cbostatcode_->setModel(rows_);
    cbostatcode_->setModelColumn(0);
    auto* view = new QTableView(cbostatcode_);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    // The view gets the combo box's model here, so its columns can be measured only after this
    // call.
    cbostatcode_->setView(view);
    // both columns of every row, the caption as wide as the longest
    view->resizeColumnsToContents();
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Taken from the measured columns: widths of 150 and 40 give 214. The list and the closed box
    // both get it as their minimum.
    const int width = view->columnWidth(0) + view->columnWidth(1) + 24;
    view->setMinimumWidth(width);
    cbostatcode_->setMinimumWidth(width);
    cbostatcode_->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cbostatcode_, 1);

    // An unknown code gives -1, which selects no row. Setting the row from code does not emit
    // activated, so opening the dialog answers nothing.
    cbostatcode_->setCurrentIndex(rowof(param_.answer(u"statuscode").text()));
    connect(cbostatcode_, &QComboBox::activated, this, &frmstatus::pick);
    cbostatcode_->setFocus();
}

QString frmstatus::codeat(int row) const
{
    return cbostatcode_->aItems.at(row, 1).text();
}

int frmstatus::rowof(const QString& statuscode) const
{
    // Both sides are padded, so an empty statuscode finds the row with the blank code.
    const QString want = padl3(statuscode);
    for (int r = 0; r < cbostatcode_->aItems.rows(); ++r)
        if (padl3(codeat(r)) == want)
            return r;
    return -1;
}

void frmstatus::pick(int row)
{
    // confirm passes -1 when no row is selected; the answer then stays as it was.
    if (row < 0 || row >= cbostatcode_->aItems.rows())
        return;
    param_.setanswer(QStringLiteral("statuscode"), Value(codeat(row)));
    param_.setok(true);
}

void frmstatus::confirm()
{
    pick(cbostatcode_->currentIndex());
    done(QDialog::Accepted);
}

void frmstatus::cancel()
{
    param_.setok(false);
    done(QDialog::Rejected);
}

// Does not go through cancel: after a pick, closing the window still makes ask return true.
void frmstatus::reject()
{
    done(QDialog::Rejected);
}

bool frmstatus::ask(DialogParameter& param, QWidget* parent)
{
    frmstatus dialog(param, parent);
    dialog.exec();
    return param.ok();
}

bool frmstatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cbostatcode_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl, Shift or Alt stay with the combo box; the keypad flag alone does not
        // count as a modifier.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QDialog::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            confirm();
            return true;
        }
        // Caught before the combo box sees it, so that Esc takes back an earlier pick.
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmstatus::keyPressEvent(QKeyEvent* event)
{
    // Esc that reaches the dialog itself must be handled here, because QDialog would call reject,
    // which keeps the ok of an earlier pick.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shipments
