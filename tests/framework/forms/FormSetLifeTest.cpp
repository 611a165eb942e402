// Opening and closing of form sets and standard forms: parameters and templates,
// start modes, the caller link, the busy lock with printing, the edited mark with
// its siblings, the close guard and the geometry kept in the settings profile.

#include "tests/framework/FormSetFixture.h"
#include "framework/forms/FormSetRegistry.h"

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

class FormSetLifeTest : public FormSetTest {
protected:
    void addTemplate(const QString& name, const QString& data)
    {
        addRow(QStringLiteral("looktmpl"), u"templatename", name, u"templatedata", data);
    }
};

TEST_F(FormSetLifeTest, TemplateRowsApplyInTheirPlaceAmongTheOtherRows)
{
    addTemplate(QStringLiteral("PARTNERI"), QStringLiteral("RetMode=\"RC\"\rShowOrder=\"broj\"\rnMojBroj=2+3"));
    struct Case {
        QStringList names;
        const char* retmode;
    };
    const Case cases[] = {
        {{"TEMPLATE", "RetMode"}, "FLD:naziv"},
        {{"RetMode", "TEMPLATE"}, "RC"},
    };
    for (const Case& c : cases) {
        CtrlArray params = CtrlArray::make();
        for (const QString& n : c.names) {
            if (n == u"TEMPLATE")
                params.fill(n, Value(QStringLiteral("PARTNERI")));
            else
                params.fill(n, Value(QStringLiteral("FLD:naziv")));
        }
        TestFormSet* fs = open(&params);
        EXPECT_EQ(fs->retmode, QString::fromUtf8(c.retmode));
        EXPECT_EQ(fs->showorder, "broj");
        EXPECT_EQ(fs->getproperty(QStringLiteral("nmojbroj")), Value(5)) << "a property created by name";
        EXPECT_EQ(fs->datasession()->selectedAlias(), "HDR") << "the selection is back after the look-up";
        EXPECT_EQ(fs->hdr().order(), "broj");
    }
}

TEST_F(FormSetLifeTest, TemplatesThatNameEachOtherStop)
{
    addTemplate(QStringLiteral("PRVI"), QStringLiteral("TEMPLATE=\"DRUGI\"\rcPrvi=\"da\""));
    addTemplate(QStringLiteral("DRUGI"), QStringLiteral("cDrugi=\"da\"\rTEMPLATE=\"PRVI\"\rTEMPLATE=\"DRUGI\""));
    CtrlArray params = CtrlArray::make();
    params.fill(QStringLiteral("template"), Value(QStringLiteral("PRVI")));
    params.fill(QStringLiteral("TEMPLATE"), Value(QStringLiteral("NEMA")));   // a missing template applies nothing
    TestFormSet* fs = open(&params);
    EXPECT_EQ(fs->getproperty(QStringLiteral("cprvi")), Value(QStringLiteral("da")));
    EXPECT_EQ(fs->getproperty(QStringLiteral("cdrugi")), Value(QStringLiteral("da")));
}

TEST_F(FormSetLifeTest, StartModesShowAndHideTheForms)
{
    struct Case {
        const char* startmode;
        bool multiform;
        bool dataWasVisible;
        bool browse, data, formset;
    };
    const Case cases[] = {
        {"BROWSE", false, true, true, false, true},
        {"DATAENTRY", false, false, false, true, true},
        {"STEALTH", false, true, false, false, false},
        {"", false, true, true, false, true},
        {"", true, true, true, true, true},
        {"", true, false, true, false, true},
        {"BROWS", false, true, true, false, true},   // only begins the name: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.startmode) + (c.multiform ? " multi" : ""));
        profile.saved.insert(QStringLiteral("frmtest.frmData"),
                             c.dataWasVisible ? QStringLiteral("VISIBLE=.T.") : QStringLiteral("VISIBLE=.F."));
        CtrlArray params = CtrlArray::make();
        params.fill(QStringLiteral("StartMode"), Value(QString::fromUtf8(c.startmode)));
        params.fill(QStringLiteral("lMultiForm"), Value(c.multiform));
        TestFormSet* fs = open(&params);
        EXPECT_EQ(fs->frmBrowse()->visible(), c.browse);
        EXPECT_EQ(fs->frmData()->visible(), c.data);
        EXPECT_EQ(fs->lvisible, c.formset);
        EXPECT_EQ(fs->frmBrowse()->caption(), "Zaglavlja - pregled");
        EXPECT_EQ(fs->frmData()->caption(), "Zaglavlja - unos/izmjena");
        EXPECT_EQ(fs->frmData()->cdatasource, "HDR");
        fs->release();
        flush();
    }
}

TEST_F(FormSetLifeTest, BusyLockRefusesNestedTasksFromInsideAHook)
{
    seed({{"A1", {"s1"}}});
    TestFormSet* fs = open();
    QStringList nested;
    fs->inHook = [&](const QString& hook) {
        if (hook != u"beforesave")
            return;
        nested << QString::number(fs->saveform()) << QString::number(fs->revertform())
               << QString::number(fs->add()) << QString::number(fs->deleteform())
               << QString::number(fs->refreshform()) << QString::number(fs->finddata())
               << QString::number(fs->printform()) << fs->ccurenttaskname;
    };
    ASSERT_TRUE(fs->saveform());
    EXPECT_EQ(nested, (QStringList{"0", "0", "0", "0", "0", "0", "0", "SAVE"}));
    EXPECT_EQ(fs->log, (QStringList{"beforesave:HDR", "aftersave:HDR"})) << "the refused tasks ran no hook";
    EXPECT_FALSE(fs->lintask);
    EXPECT_TRUE(fs->ccurenttaskname.isEmpty());
}

TEST_F(FormSetLifeTest, PrintHoldsTheLockWhileThePrintManagerIsOpen)
{
    seed({{"A1", {}}});
    TestFormSet* fs = open();

    // no print manager yet: nothing opens, the clerk is told, the form set stays free
    EXPECT_FALSE(fs->printform(QStringLiteral("ZBIROBAVPRIS")));
    EXPECT_FALSE(fs->lintask);
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, "Ispis još nije dostupan.");

    CtrlArray request;
    DataSession* session = nullptr;
    FrameworkContext::instance().setPrintManagerFactory([&](CtrlArray& r, DataSession& s) -> QObject* {
        request = r;
        session = &s;
        auto* pm = new xfrmstd;
        pm->Init(&r);   // registers itself in the caller's print slot
        return pm;
    });
    fs->refuse.insert("beforeprint");
    EXPECT_TRUE(fs->frmBrowse()->printform());
    EXPECT_EQ(fs->log.last(), "beforeprint:DEFAULT");
    EXPECT_TRUE(fs->oprintobject.isNull()) << "refused by beforeprint: nothing opens";
    EXPECT_FALSE(fs->lintask);

    fs->refuse.clear();
    EXPECT_TRUE(fs->printform(QStringLiteral("ZBIROBAVPRIS;ZBIRPTVDOK")));
    ASSERT_FALSE(fs->oprintobject.isNull());
    EXPECT_EQ(session, fs->datasession()) << "it runs in the form set's data session";
    ASSERT_EQ(request.size(), 20);
    EXPECT_EQ(request.at(0).name, "Caller_ID");
    EXPECT_EQ(request.at(0).object.data(), fs);
    EXPECT_EQ(request.at(1).value.text(), "VISIBLE");
    EXPECT_EQ(request.at(2).value.text(), "Print");
    EXPECT_EQ(request.at(3).name, "cObrasci");
    EXPECT_EQ(request.at(3).value.text(), "ZBIROBAVPRIS;ZBIRPTVDOK");
    EXPECT_TRUE(request.at(4).name.isEmpty());
    EXPECT_EQ(fs->ccurenttaskname, "PRINT");

    fs->log.clear();
    EXPECT_FALSE(fs->saveform()) << "busy while the print manager is open";
    EXPECT_FALSE(fs->printform()) << "a second F2 is refused";
    EXPECT_TRUE(fs->log.isEmpty());

    QPointer<QObject> pm = fs->oprintobject;
    fs->printmanagerclosed(pm.data());
    EXPECT_FALSE(fs->lintask);
    EXPECT_TRUE(fs->oprintobject.isNull());
    EXPECT_TRUE(fs->saveform());
    Releasable::releaseobject(pm.data());
    flush();
}

TEST_F(FormSetLifeTest, EditedMarkOnTheCaptionAndTheSiblings)
{
    TestFormSet* fs = open();
    xfrmstd* b = fs->frmBrowse();
    xfrmstd* d = fs->frmData();
    d->setcaption(QStringLiteral("Unos"));
    d->setlupdated(true);
    d->setlupdated(true);
    EXPECT_EQ(d->caption(), "* Unos") << "the mark comes once";
    EXPECT_TRUE(b->isEnabled()) << "not a multi-form form set: only the caption";
    d->setlupdated(false);
    EXPECT_EQ(d->caption(), "Unos");
    d->setcaption(QStringLiteral("*Unos"));
    d->setlupdated(true);
    d->setcaption(QStringLiteral("*Unos"));
    d->setlupdated(false);
    EXPECT_EQ(d->caption(), "*Unos") << "no \"* \" to take away";

    fs->lmultiform = true;
    d->setlupdated(true);
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(d->isEnabled());
    b->setlupdated(false);   // any member set clean enables all
    EXPECT_TRUE(b->isEnabled());
    d->setlupdated(true);
    EXPECT_FALSE(b->isEnabled()) << "every assignment disables the siblings again";
    ASSERT_TRUE(fs->revertform());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(d->lupdated());
}

TEST_F(FormSetLifeTest, AHiddenSiblingShowsTheStateTheLastAssignmentGaveIt)
{
    TestFormSet* fs = open();
    fs->lmultiform = true;
    xfrmstd* b = fs->frmBrowse();
    xfrmstd* d = fs->frmData();
    b->setvisible(false);
    d->setlupdated(true);
    b->setvisible(true);
    EXPECT_FALSE(b->isEnabled()) << "shown while the data form holds changes";
    d->setlupdated(false);
    EXPECT_TRUE(b->isEnabled());
    b->setvisible(false);
    d->setlupdated(true);
    d->setlupdated(false);
    b->setvisible(true);
    EXPECT_TRUE(b->isEnabled());
}

TEST_F(FormSetLifeTest, CloseGuard)
{
    QPointer<TestFormSet> fs = open();
    fs->frmData()->setvisible(true);
    fs->frmData()->setlupdated(true);
    EXPECT_FALSE(fs->frmData()->close());
    EXPECT_TRUE(fs->frmData()->visible()) << "unsaved changes: the close is refused";

    fs->frmData()->setlupdated(false);
    fs->frmData()->close();
    EXPECT_FALSE(fs->frmData()->visible());
    flush();
    ASSERT_FALSE(fs.isNull()) << "the browse form is still shown";

    fs->frmBrowse()->close();
    flush();
    EXPECT_TRUE(fs.isNull()) << "the last shown form closed: the form set goes";

    FakeLookupCaller caller;
    CtrlArray params = CtrlArray::make();
    params.fill(QStringLiteral("Caller_ID"), Value(), &caller);
    params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("LOOKUP")));
    QPointer<TestFormSet> picker = open(&params);
    picker->frmBrowse()->close();
    flush();
    ASSERT_FALSE(picker.isNull()) << "a form set with a caller stays for the next lookup";
    EXPECT_FALSE(picker->frmBrowse()->visible());
    EXPECT_EQ(caller.oLookUpObject.data(), picker.data());
}

TEST_F(FormSetLifeTest, GeometryComesFromAndGoesToTheSettingsProfile)
{
    profile.saved.insert(QStringLiteral("frmtest.frmBrowse"),
                         QStringLiteral("TOP=40\rLEFT=30\rHEIGHT=300\rWIDTH=500\rVISIBLE=.F."));
    QPointer<TestFormSet> fs = open();
    EXPECT_EQ(fs->frmBrowse()->top(), 40);
    EXPECT_EQ(fs->frmBrowse()->left(), 30);
    EXPECT_EQ(fs->frmBrowse()->formwidth(), 500);
    EXPECT_EQ(fs->frmBrowse()->formheight(), 300);
    EXPECT_TRUE(fs->frmBrowse()->visible()) << "the start mode wins over the saved visibility";
    fs->frmBrowse()->settop(70);
    fs->release();
    EXPECT_EQ(profile.saved.value(QStringLiteral("frmtest.frmBrowse")),
              "TOP=70\rLEFT=30\rHEIGHT=300\rWIDTH=500\rVISIBLE=.T.");
    EXPECT_TRUE(profile.saved.contains(QStringLiteral("frmtest.frmData")));
}

TEST_F(FormSetLifeTest, StandAloneFormRegistersInItsCallerAndLeavesWhenClosed)
{
    FakeLookupCaller caller;
    auto* form = new xfrmstd;
    form->setObjectName(QStringLiteral("frmsam"));
    CtrlArray params = CtrlArray::make();
    params.fill(QStringLiteral("Caller_ID"), Value(), &caller);
    params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("lookup")));
    params.fill(QStringLiteral("StartMode"), Value(QStringLiteral("STEALTH")));
    params.fill(QStringLiteral("cnesto"), Value(QStringLiteral("x")));
    form->Init(&params);
    QPointer<xfrmstd> guard(form);
    EXPECT_EQ(caller.oLookUpObject.data(), form);
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(form->getproperty(QStringLiteral("CNESTO")), Value(QStringLiteral("x")));
    form->close();
    flush();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(caller.oLookUpObject.isNull());
    EXPECT_TRUE(profile.saved.contains(QStringLiteral("frmsam")));
}

TEST_F(FormSetLifeTest, StandAloneFormWithoutDataSourceChangesNoData)
{
    seed({{"A1", {}}});
    xfrmstd form;
    form.useprivatesession();
    ASSERT_TRUE(DataFunc::DBOpenAlias(*form.datasession(), QStringLiteral("data!hdr"), QStringLiteral("hdr")));
    form.datasession()->cursor(u"hdr")->goTop();
    form.datasession()->cursor(u"hdr")->setValue(u"naziv", QStringLiteral("x"));
    EXPECT_TRUE(form.saveform());
    EXPECT_TRUE(form.revertform());
    EXPECT_EQ(form.datasession()->cursor(u"hdr")->pendingCount(), 1);
    EXPECT_EQ(form.getbuffermode(QStringLiteral("hdr")), 5);
    EXPECT_EQ(form.getbuffermode(QStringLiteral("nema")), 0);

    form.cdatasource = QStringLiteral("hdr");
    EXPECT_TRUE(form.saveform());
    EXPECT_EQ(stored(QStringLiteral("hdr"), QStringLiteral("naziv")), QStringList{"x"});
    EXPECT_TRUE(form.deleteform());
    EXPECT_TRUE(stored(QStringLiteral("hdr"), QStringLiteral("naziv")).isEmpty());
}

TEST_F(FormSetLifeTest, RegistryOpensFormSetsByName)
{
    FormSetRegistry& r = FormSetRegistry::instance();
    ASSERT_TRUE(r.add(QStringLiteral(" FrmTest "), [] { return new TestFormSet; }));
    EXPECT_FALSE(r.add(QString(), [] { return new TestFormSet; }));
    EXPECT_TRUE(r.contains(QStringLiteral("frmtest")));
    EXPECT_EQ(r.open(QStringLiteral("nepoznat")), nullptr);
    xfrmsetdatastd* fs = r.open(QStringLiteral("FRMTEST"));
    ASSERT_NE(fs, nullptr);
    opened << fs;
    EXPECT_EQ(fs->datasession()->selectedAlias(), "HDR");
    EXPECT_TRUE(r.remove(QStringLiteral("frmtest")));
}

TEST_F(FormSetLifeTest, ReleaseClosesLinkedObjectsAndTheTables)
{
    QPointer<TestFormSet> fs = open();
    auto* box = new FakeBox(fs->frmData());
    QPointer<TestFormSet> linked = open();
    fs->olinkedobject = linked.data();
    QPointer<QObject> other = new QObject;
    fs->frmData()->oSearchObject = other.data();
    fs->release();
    EXPECT_GE(box->released, 1) << "controls release what they hold";
    EXPECT_EQ(fs->unloads, 1);
    EXPECT_FALSE(fs->datasession()->isOpen(u"HDR"));
    flush();
    EXPECT_TRUE(fs.isNull());
    EXPECT_TRUE(linked.isNull());
    EXPECT_TRUE(other.isNull());
}

} // namespace
