// Moves with their children, searches by field kind, the lookup result set and
// the return of a result to a lookup caller.

#include "tests/framework/FormSetFixture.h"

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

using FormSetNavigationTest = FormSetTest;

// Where the header stands: its "broj", or "EOF".
QString at(TestFormSet* fs)
{
    return fs->hdr().eof() ? QStringLiteral("EOF") : fs->hdr().value(u"broj").text().trimmed();
}

TEST_F(FormSetNavigationTest, MovesOnNoOneAndManyRowsUnderAFilterWithDeletedRows)
{
    struct Case {
        const char* name;
        QStringList rows;
        QStringList expected;   // after first, next, next, next, prev, prev, prev, last, next
    };
    const Case cases[] = {
        {"no rows", {}, {"EOF", "EOF", "EOF", "EOF", "EOF", "EOF", "EOF", "EOF", "EOF"}},
        {"one row", {"A"}, {"A", "A", "A", "A", "A", "A", "A", "A", "A"}},
        // X is filtered out, D is deleted in this session
        {"many rows", {"A", "B", "X", "C", "D"}, {"A", "B", "C", "C", "B", "A", "A", "C", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Seed> rows;
        for (const QString& r : c.rows)
            rows << Seed{r, {}};
        seed(rows);
        TestFormSet* fs = open();
        fs->hdr().setFilter(*ExprFilter::forCursor(*fs->datasession(), QStringLiteral("HDR"), QStringLiteral("broj<>'X'")));
        if (fs->hdr().locate(*ExprFilter::forCursor(*fs->datasession(), QStringLiteral("HDR"), QStringLiteral("broj='D'"))))
            fs->hdr().deleteCurrent();
        QStringList seen;
        fs->movefirst();
        seen << at(fs);
        for (int i = 0; i < 3; ++i) {
            fs->movenext();
            seen << at(fs);
        }
        for (int i = 0; i < 3; ++i) {
            fs->moveprev();
            seen << at(fs);
        }
        fs->movelast();
        seen << at(fs);
        fs->movenext(QStringLiteral(""));   // an empty alias moves nothing
        seen << at(fs);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(fs->datasession()->selectedAlias().toUpper(), "HDR");
        fs->release();
        flush();
        DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        s.cursor(u"hdr")->zap();
    }
}

TEST_F(FormSetNavigationTest, MovingTheHeaderMovesItsItemsUnlessSomethingIsEdited)
{
    seed({{"A", {"a1", "a2"}}, {"B", {"b1", "b2"}}});
    TestFormSet* fs = open();
    fs->stavka().skip();
    ASSERT_EQ(text(fs->stavka(), u"opis"), "a2");
    fs->movenext();
    EXPECT_EQ(text(fs->stavka(), u"opis"), "b1") << "M: the items follow to the first item";

    // an item being edited holds its header
    fs->setdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("lCanNavigate"), Value(false));
    EXPECT_FALSE(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("LCANNAVIGATE")).logical());
    fs->moveprev();
    EXPECT_EQ(at(fs), "B");
    // a parent written in lower case does not take part
    fs->setdatasourceprop(QStringLiteral("STAVKA"), QStringLiteral("PARENTALIAS"), Value(QStringLiteral("hdr")));
    EXPECT_TRUE(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("LCANNAVIGATE")).logical());
    fs->moveprev();
    EXPECT_EQ(at(fs), "A");
    EXPECT_EQ(text(fs->stavka(), u"opis"), "b1") << "a child that may not move stays";
}

TEST_F(FormSetNavigationTest, DataSourceProperties)
{
    TestFormSet* fs = open();
    EXPECT_EQ(fs->aDataSources.size(), 2);
    EXPECT_EQ(fs->aDataSources[0][0].text(), "HDR");
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("nova"), QStringLiteral("NDATAMANMODE")), Value(0))
        << "an unknown alias gets a row with the defaults";
    EXPECT_EQ(fs->aDataSources.size(), 3);
    EXPECT_TRUE(fs->setdatasourceprop(QString(), QStringLiteral("ndatamanmode"), Value(1)));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("hdr  "), QStringLiteral("NDataManMode")), Value(1));
    EXPECT_FALSE(fs->setdatasourceprop(QStringLiteral("HDR"), QStringLiteral("NEPOSTOJI"), Value(1)));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral("HDR"), QStringLiteral("NEPOSTOJI")), Value(false));
    EXPECT_EQ(fs->getdatasourceprop(QStringLiteral(""), QStringLiteral("ALIAS")), Value(false));
    EXPECT_EQ(fs->aDataSources.size(), 3);
}

TEST_F(FormSetNavigationTest, FindDataByFieldKind)
{
    seed({{"AB1", {}}, {"AB2", {}}, {"C", {}}});
    TestFormSet* fs = open();
    {
        DataSession s(tdb.db());
        s.use(QStringLiteral("hdr"), QStringLiteral("hdr"));
        Cursor& c = *s.cursor(u"hdr");
        c.setBufferMode(5);
        c.setOrder(QStringLiteral("broj"));
        c.goTop();
        c.setValue(u"iznos", Value(*Decimal::parse(u"12.5")));
        c.setValue(u"datum", Value(QDate(2024, 2, 1)));
        c.skip();
        c.setValue(u"iznos", Value(*Decimal::parse(u"7")));
        c.setValue(u"datum", Value(QDate(2024, 3, 1)));
        ASSERT_TRUE(c.commit());
    }
    fs->hdr().refresh();
    struct Case {
        const char* mode;
        const char* field;
        Value value;
        bool found;
        const char* at;
    };
    const Case cases[] = {
        {"FLD", "broj", Value("AB"), true, "AB1"},             // the field begins with the value
        {"FLD", "broj", Value("AB        "), false, "EOF"},    // blanks must match blanks
        {"FLD", "hdr.broj", Value("AB2       "), true, "AB2"},
        {"PART", "broj", Value("AB2   "), true, "AB2"},        // trailing blanks dropped
        {"PART", "broj", Value(""), true, "AB1"},              // everything begins with nothing
        {"FLD", "iznos", Value("7,00"), true, "AB2"},          // decimal comma
        {"FLD", "iznos", Value("12,5"), true, "AB1"},
        {"FLD", "iznos", Value(*Decimal::parse(u"7")), true, "AB2"},
        {"FLD", "iznos", Value("sedam"), false, "EOF"},
        {"FLD", "datum", Value("01.03.2024"), true, "AB2"},
        {"FLD", "datum", Value("1.2.2024"), true, "AB1"},
        {"FLD", "datum", Value("31.02.2024"), false, "EOF"},
        {"XYZ", "broj", Value("C"), false, "AB2"},              // no such mode: nothing moves
        {"FLD", "", Value("C"), false, "AB2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.field + " " + c.value.text().toStdString());
        fs->movefirst();
        fs->movenext();
        fs->searchmode = QString::fromUtf8(c.mode);
        fs->searchfld = QString::fromUtf8(c.field);
        fs->searchval = c.value;
        EXPECT_EQ(fs->finddata(), c.found);
        EXPECT_EQ(at(fs), c.at);
        EXPECT_FALSE(fs->lintask);
    }
    EXPECT_EQ(fs->hdr().order(), "broj") << "the order stays";
}

TEST_F(FormSetNavigationTest, FindNextContinuesTheLastSearch)
{
    seed({{"A1", {}}, {"B1", {}}, {"A2", {}}, {"C1", {}}});
    TestFormSet* fs = open();
    fs->hdr().setOrder(QString());   // record order: A1, B1, A2, C1
    fs->searchmode = QStringLiteral("PART");
    fs->searchfld = QStringLiteral("broj");
    fs->searchval = Value(QStringLiteral("A"));
    ASSERT_TRUE(fs->finddata());
    EXPECT_EQ(at(fs), "A1");
    EXPECT_TRUE(fs->findnextdata());
    EXPECT_EQ(at(fs), "A2");
    EXPECT_FALSE(fs->findnextdata());
    EXPECT_EQ(at(fs), "C1") << "no later match: on the last row";
    fs->searchval = Value(QStringLiteral("C"));
    EXPECT_FALSE(fs->findnextdata()) << "no row after the last one";
    EXPECT_EQ(at(fs), "C1");
}

TEST_F(FormSetNavigationTest, FindNextAfterAFailedSearchStandsOnTheLastRow)
{
    seed({{"A1", {}}, {"B1", {}}, {"C1", {}}});
    TestFormSet* fs = open();
    fs->searchmode = QStringLiteral("PART");
    fs->searchfld = QStringLiteral("broj");
    fs->searchval = Value(QStringLiteral("Z"));
    EXPECT_FALSE(fs->finddata());
    EXPECT_TRUE(fs->hdr().eof()) << "a failed search leaves no current row";
    EXPECT_FALSE(fs->findnextdata());
    EXPECT_EQ(at(fs), "C1");
    EXPECT_FALSE(fs->findnextdata());
    EXPECT_EQ(at(fs), "C1") << "and stays there";
}

TEST_F(FormSetNavigationTest, GetDataShapes)
{
    seed({{"A1", {}}});
    TestFormSet* fs = open();
    ValueArray unchanged = ValueArray::fromRows({{Value(false), Value(false)}});

    ValueArray a = unchanged;
    fs->retmode = QString();
    EXPECT_EQ(fs->getdata(Value(), a), 0);
    EXPECT_EQ(a, unchanged);

    fs->retmode = QStringLiteral("RC");
    EXPECT_EQ(fs->getdata(Value(), a), 1);
    ASSERT_EQ(a.rows(), 2);
    ASSERT_EQ(a.cols(), 6);
    EXPECT_EQ(a.at(0, 0).text(), "UQ_ID");
    EXPECT_EQ(a.at(0, 2).text(), "NAZIV");
    EXPECT_EQ(a.at(1, 1).text(), "A1        ") << "text blank-padded to the field's width";
    EXPECT_TRUE(a.at(1, 3).isNumber());

    fs->retmode = QStringLiteral("FLD: naziv ");
    a = unchanged;
    EXPECT_EQ(fs->getdata(Value(), a), 0);
    ASSERT_EQ(a.cols(), 1);
    EXPECT_EQ(a.at(0, 0).text(), "naziv");
    EXPECT_EQ(a.at(1, 0).text().trimmed(), "Naziv A1");

    fs->retmode = QStringLiteral("rc");
    a = unchanged;
    EXPECT_EQ(fs->getdata(Value(), a), 0) << "\"RC\" is the whole value";
    EXPECT_EQ(a, unchanged);

    fs->movelast();
    fs->movenext();
    fs->hdr().skip();   // past the last row
    fs->retmode = QStringLiteral("RC");
    EXPECT_EQ(fs->getdata(Value(), a), 1);
    EXPECT_EQ(a.at(1, 1).text(), QString(10, u' ')) << "no current row: empty values";

    fs->cdatasource = QStringLiteral("NEMA");
    a = unchanged;
    EXPECT_EQ(fs->getdata(Value(), a), 0);
    EXPECT_EQ(a, unchanged);
}

TEST_F(FormSetNavigationTest, ReturnResultToALookupCaller)
{
    seed({{"A1", {}}});
    FakeLookupCaller caller;
    for (const char* mode : {"STAY", "HIDE", "EXIT"}) {
        SCOPED_TRACE(mode);
        CtrlArray params = CtrlArray::make();
        params.fill(QStringLiteral("Caller_ID"), Value(), &caller);
        params.fill(QStringLiteral("RetMode"), Value(QStringLiteral("FLD:broj")));
        params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("LOOKUP")));
        params.fill(QStringLiteral("afterretresmode"), Value(QString::fromUtf8(mode)));
        QPointer<TestFormSet> fs = open(&params);
        ASSERT_EQ(caller.oLookUpObject.data(), fs.data()) << "registered in the caller's slot";
        const int before = caller.taken;
        fs->returnresult();
        EXPECT_EQ(caller.taken, before + 1);
        EXPECT_EQ(caller.count, 0);
        EXPECT_EQ(caller.result.at(1, 0).text().trimmed(), "A1");
        flush();
        if (QByteArray(mode) == "EXIT") {
            EXPECT_TRUE(fs.isNull()) << "released";
            EXPECT_TRUE(caller.oLookUpObject.isNull());
        } else {
            ASSERT_FALSE(fs.isNull());
            EXPECT_EQ(caller.oLookUpObject.data(), fs.data()) << "kept for the next lookup";
            EXPECT_EQ(fs->frmBrowse()->visible(), QByteArray(mode) == "STAY");
            fs->release();
            flush();
            EXPECT_TRUE(caller.oLookUpObject.isNull()) << "the slot is emptied when it goes";
        }
    }

    caller.canProc = false;
    CtrlArray params = CtrlArray::make();
    params.fill(QStringLiteral("Caller_ID"), Value(), &caller);
    TestFormSet* fs = open(&params);
    fs->returnresult();
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries()[0].text, "Nema vraćanja rezultata");
    EXPECT_TRUE(caller.oLookUpObject.isNull()) << "no link mode: registers nowhere";
}

} // namespace
