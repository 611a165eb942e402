// The status dialog and the invoice status dialog of the dialog library zbirna,
// driven by keys and the mouse: what they open on, what a pick, Enter, Esc and
// closing the window answer, the question before a click changes the posted
// flag, and a picture of each (build/screenshots, scripts/screenshot).

#include "tests/shipments/ShipmentFormFixture.h"

#include "shipments/zbirna/frminvstatus.h"
#include "shipments/zbirna/frmstatus.h"

#include "framework/binding/xchkstd.h"
#include "framework/controls/xcbostd.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPainter>

using platform::Value;
using shipments::DialogParameter;
using shipments::frminvstatus;
using shipments::frmstatus;

namespace shiptest {
namespace {

class ZbirnaDialogsTest : public ::testing::Test {
protected:
    ZbirnaDialogsTest() { framework::FrameworkContext::instance().setSink(&sink); }
    ~ZbirnaDialogsTest() override { framework::FrameworkContext::instance().setSink(nullptr); }

    template <class D>
    std::unique_ptr<D> open(DialogParameter& p)
    {
        auto d = std::make_unique<D>(p);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        d->activateWindow();
        (void)QTest::qWaitForWindowActive(d.get(), 1000);
        return d;
    }
    // Where the clerk clicks: on the tick box itself.
    static QPoint tickAt(const QWidget* box) { return QPoint(8, box->height() / 2); }
    static QString status(const DialogParameter& p) { return p.answer(u"statuscode").text(); }

    AnsweringSink sink;
};

} // namespace

TEST_F(ZbirnaDialogsTest, StatusDialogOpensOnTheRowOfTheStatus)
{
    struct Case {
        Value status;
        int row;
    };
    const Case cases[] = {{Value("030"), 3}, {Value(""), 0}, {Value("   "), 0}, {Value("050"), 5},
                          {Value("ERR"), -1}, {Value("10"), -1}, {Value(), 0}};
    for (const Case& c : cases) {
        DialogParameter p = DialogParameter::status(c.status);
        frmstatus d(p);
        EXPECT_EQ(d.cbostatcode()->currentIndex(), c.row) << c.status.text().toStdString();
        EXPECT_FALSE(p.ok());
    }
    DialogParameter p = DialogParameter::status(Value("010"));
    frmstatus d(p);
    EXPECT_TEXT(d.windowTitle(), QStringLiteral("Postavljanje statusa pošiljke"));
    EXPECT_FALSE(d.lupdated);
    EXPECT_FALSE(d.linformset);
    ASSERT_EQ(d.cbostatcode()->count(), 6);
    EXPECT_EQ(d.cbostatcode()->aItems.rows(), 6);
    EXPECT_EQ(d.cbostatcode()->model()->columnCount(), 2) << "caption and code";
    EXPECT_TEXT(d.cbostatcode()->itemText(4), QStringLiteral("Pošiljka u dostavi"));
    EXPECT_TEXT(d.codeat(4), QStringLiteral("040"));
    EXPECT_TEXT(d.codeat(0), QString());
    EXPECT_FALSE(d.cbostatcode()->isEditable()) << "only its own rows";
}

TEST_F(ZbirnaDialogsTest, StatusDialogPickEnterEscAndClose)
{
    // a pick answers and stays open; Enter closes with the row
    {
        DialogParameter p = DialogParameter::status(Value("010"));
        auto d = open<frmstatus>(p);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Down);
        EXPECT_TRUE(p.ok());
        EXPECT_TEXT(status(p), QStringLiteral("020"));
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->cbostatcode(), Qt::Key_Down);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(p.ok());
        EXPECT_TEXT(status(p), QStringLiteral("030"));
    }
    // Enter without a pick confirms the status it opened on, the blank one too
    for (const char* s : {"040", ""}) {
        DialogParameter p = DialogParameter::status(Value(s));
        auto d = open<frmstatus>(p);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Enter);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(p.ok()) << s;
        EXPECT_TEXT(status(p), QString::fromLatin1(s));
    }
    // Esc after a pick: nothing is stored
    {
        DialogParameter p = DialogParameter::status(Value("010"));
        auto d = open<frmstatus>(p);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Down);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(p.ok());
    }
    // the window closed after a pick keeps the pick: "Pošiljka u dostavi" stored
    {
        DialogParameter p = DialogParameter::status(Value("030"));
        auto d = open<frmstatus>(p);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Down);
        d->close();
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(p.ok());
        EXPECT_TEXT(status(p), QStringLiteral("040"));
    }
    // closed without a pick: no answer
    {
        DialogParameter p = DialogParameter::status(Value("030"));
        auto d = open<frmstatus>(p);
        d->close();
        EXPECT_FALSE(p.ok());
    }
    // a status outside the list (ERR): Enter without a pick stores nothing
    {
        DialogParameter p = DialogParameter::status(Value("ERR"));
        auto d = open<frmstatus>(p);
        QTest::keyClick(d->cbostatcode(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(p.ok());
        EXPECT_TEXT(status(p), QStringLiteral("ERR"));
    }
}

TEST_F(ZbirnaDialogsTest, InvoiceStatusAsksBeforeAClickChangesTheFlag)
{
    // what it opens on: a null counts as not posted
    for (const auto& [start, ticked] : {std::pair{Value(), false}, {Value(true), true}, {Value(false), false}}) {
        DialogParameter p = DialogParameter::status(start);
        frminvstatus d(p);
        EXPECT_EQ(d.chkstatus()->isChecked(), ticked);
        EXPECT_FALSE(p.ok());
    }
    // a click on a posted invoice, "Ne": the tick comes back and the dialog stays
    DialogParameter p = DialogParameter::status(Value(true));
    auto d = open<frminvstatus>(p);
    EXPECT_TEXT(d->windowTitle(), QStringLiteral("Postavljanje statusa računa"));
    EXPECT_TEXT(d->chkstatus()->text(), QStringLiteral("Proknjižen"));
    sink.answer = 7;
    QTest::mouseClick(d->chkstatus(), Qt::LeftButton, {}, tickAt(d->chkstatus()));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TEXT(sink.entries()[0].text, frminvstatus::UnpostQuestion);
    EXPECT_EQ(sink.entries()[0].type, 4 + 32 + 256) << "Da/Ne, Ne the default";
    EXPECT_TRUE(d->chkstatus()->isChecked());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(p.ok());
    // "Da": closed, no longer posted
    sink.answer = 6;
    QTest::mouseClick(d->chkstatus(), Qt::LeftButton, {}, tickAt(d->chkstatus()));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(p.ok());
    EXPECT_FALSE(p.answer(u"statuscode").logical());

    // Space on an unposted one asks to post it
    {
        DialogParameter q = DialogParameter::status(Value());
        auto e = open<frminvstatus>(q);
        sink.clear();
        QTest::keyClick(e->chkstatus(), Qt::Key_Space);
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_TEXT(sink.entries()[0].text, frminvstatus::PostQuestion);
        EXPECT_TRUE(q.ok());
        EXPECT_TRUE(q.answer(u"statuscode").logical());
    }
}

TEST_F(ZbirnaDialogsTest, InvoiceStatusEnterEscAndClose)
{
    struct Case {
        const char* what;
        Value start;
        std::function<void(frminvstatus&)> act;
        bool ok;
    };
    const Case cases[] = {
        {"Enter", Value(true), [](frminvstatus& d) { QTest::keyClick(d.chkstatus(), Qt::Key_Return); }, true},
        {"Enter on a null", Value(), [](frminvstatus& d) { QTest::keyClick(d.chkstatus(), Qt::Key_Enter); }, true},
        {"Esc", Value(true), [](frminvstatus& d) { QTest::keyClick(d.chkstatus(), Qt::Key_Escape); }, false},
        {"closed", Value(true), [](frminvstatus& d) { d.close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogParameter p = DialogParameter::status(c.start);
        auto d = open<frminvstatus>(p);
        c.act(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(p.ok(), c.ok);
        if (c.ok)
            EXPECT_EQ(p.answer(u"statuscode"), Value(c.start.isLogical() && c.start.logical())) << "the same flag again";
        EXPECT_TRUE(sink.entries().isEmpty()) << "nothing asked";
    }
}

// scripts/screenshot: build/screenshots/dialog-frmstatus.png (with its list open)
// and dialog-frminvstatus.png, each under a strip with the dialog's caption (the
// offscreen screen draws no title bars).
TEST_F(ZbirnaDialogsTest, Screenshots)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots")).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto picture = [](QWidget* dialog, const QPixmap& below) {
        const QPixmap body = dialog->grab();
        const int strip = 26;
        const int width = std::max(body.width(), below.width());
        QImage image(width + 2, strip + body.height() + below.height() + 2, QImage::Format_RGB32);
        image.fill(QColor(160, 160, 160));
        QPainter p(&image);
        p.fillRect(1, 1, width, strip, QColor(0, 84, 153));
        p.setPen(Qt::white);
        p.drawText(QRect(8, 1, width - 8, strip), Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
        p.fillRect(1, strip + 1, width, body.height() + below.height(), dialog->palette().window());
        p.drawPixmap(1, strip + 1, body);
        p.drawPixmap(1, strip + 1 + body.height(), below);
        return image;
    };
    DialogParameter p = DialogParameter::status(Value("020"));
    auto s = open<frmstatus>(p);
    s->cbostatcode()->showPopup();
    QCoreApplication::processEvents();
    const QPixmap list = s->cbostatcode()->view()->window()->grab();
    s->cbostatcode()->hidePopup();
    const QString statusFile = QDir(folder).filePath(QStringLiteral("dialog-frmstatus.png"));
    ASSERT_TRUE(picture(s.get(), list).save(statusFile, "PNG"));
    DialogParameter q = DialogParameter::status(Value(true));
    auto i = open<frminvstatus>(q);
    const QString invoiceFile = QDir(folder).filePath(QStringLiteral("dialog-frminvstatus.png"));
    ASSERT_TRUE(picture(i.get(), QPixmap()).save(invoiceFile, "PNG"));
    for (const QString& f : {statusFile, invoiceFile}) {
        EXPECT_FALSE(QImage(f).isNull());
        std::printf("screenshot: %s\n", qPrintable(f));
    }
}

} // namespace shiptest
