/*
 * Checks how a layout, the rows of a cursor and a record selection become pages. The tests fill
 * cursors in the fixture's session, build a layout from XML, run the paginator over it and compare
 * the resulting operations: their texts by band, their rectangles and the page numbers. The two
 * layouts at the top have fixed sizes in millimetres, from which the expected page breaks can be
 * worked out; other tests write a short description inline or load the sample layout. Some tests
 * also check where the run leaves the cursors, and the last two include runs that must be refused.
 */
#include "tests/platform/ReportTestFixture.h"

using namespace platform;
using namespace reporttest;

namespace {

// 100 x 100 mm paper, margins 10: the bands run from y 10 down to the page footer at 83.
const char* GroupedLayout = R"X(<?xml version="1.0"?>
<report version="1" page="custom" width="100" height="100">
  <margins left="10" top="10" right="10" bottom="10"/>
  <title height="6">
    <label x="0" y="0" width="40" height="6">Popis robe</label>
    <field x="40" y="0" width="40" height="6" expression="firma.naziv"/>
  </title>
  <pageheader height="8"><text x="0" y="0" width="80" height="5">Stranica {page} od {pages}</text></pageheader>
  <columnheader height="5">
    <label x="0" y="0" width="20" height="5">Šifra</label>
    <label x="50" y="0" width="30" height="5">Iznos</label>
  </columnheader>
  <group expression="grupa" name="grupa">
    <groupheader height="5"><field x="0" y="0" width="20" height="5" expression="grupa"/></groupheader>
    <groupfooter height="5">
      <field x="0" y="0" width="20" height="5" expression="sifra"/>
      <count x="20" y="0" width="10" height="5" reset="group"/>
      <sum x="50" y="0" width="30" height="5" expression="iznos" reset="group" decimals="2"/>
    </groupfooter>
  </group>
  <detail height="5">
    <field x="0" y="0" width="20" height="5" expression="sifra"/>
    <field x="20" y="0" width="20" height="5" expression="datum"/>
    <field x="50" y="0" width="30" height="5" expression="iznos" decimals="2"/>
  </detail>
  <pagefooter height="7"><pagenumber x="0" y="0" width="80" height="5"/></pagefooter>
  <summary height="5">
    <label x="0" y="0" width="20" height="5">Ukupno</label>
    <sum x="50" y="0" width="30" height="5" expression="iznos" decimals="2"/>
  </summary>
</report>)X";

// Twelve 5 mm detail rows fill a page (y 23 to 83); the summary is 20 mm high.
const char* PagedLayout = R"X(<?xml version="1.0"?>
<report version="1" page="custom" width="100" height="100">
  <margins left="10" top="10" right="10" bottom="10"/>
  <pageheader height="8"><text x="0" y="0" width="80" height="5">Stranica {page} od {pages}</text></pageheader>
  <columnheader height="5"><label x="0" y="0" width="20" height="5">Šifra</label></columnheader>
  <detail height="5">
    <field x="0" y="0" width="20" height="5" expression="sifra"/>
    <count x="20" y="0" width="10" height="5" reset="page"/>
  </detail>
  <pagefooter height="7"><sum x="50" y="0" width="30" height="5" expression="iznos" reset="page" decimals="2"/></pagefooter>
  <summary height="20"><sum x="50" y="0" width="30" height="5" expression="iznos" decimals="2"/></summary>
</report>)X";

} // namespace

// Runs the grouped layout over five rows that fit on one page, then checks the order of the bands,
// the sums, the positions and the state of the session afterwards.
TEST_F(ReportTest, BandsGroupsSumsAndOtherAliases)
{
    // The rows are in order of their group, as a change of key is what closes a group. G1 adds up
    // to 1.5 + 1000 + 234 = 1235.50, G2 to 10.25 + 5 = 15.25 and the report to 1250.75.
    goods({{"R01", "Vijci", "G1", "1.5"}, {"R02", "Matice", "G1", "1000"}, {"R03", "Podloške", "G1", "234"},
           {"R04", "Čavli", "G2", "10.25"}, {"R05", "Žice", "G2", "5"}});
    // A second cursor with a single row, which the title reads through the qualified name
    // firma.naziv.
    ASSERT_TRUE(session.createCursor(QStringLiteral("firma"), {FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 20)}));
    session.cursor(u"firma")->append();
    session.cursor(u"firma")->setValue(u"naziv", QStringLiteral("Špedicija d.o.o."));
    // Another alias than the reported one is selected here, so the run has to go over roba and
    // resolve plain names such as sifra there, whatever the current selection is.
    session.select(u"firma");

    auto l = layout(QString::fromUtf8(GroupedLayout));
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 1);
    EXPECT_EQ(d.pageCount, 1);
    // The group footer prints R03, the last row of the closing group, and not R04, whose key
    // caused the break. The page footer comes last, after the summary.
    EXPECT_EQ(transcript(d.pages[0]),
              (QStringList{"title: Popis robe", "title: Špedicija d.o.o.", "pageheader: Stranica 1 od 1",
                           "columnheader: Šifra", "columnheader: Iznos",
                           "groupheader1: G1",
                           "detail: R01", "detail: 01.03.2026", "detail: 1,50",
                           "detail: R02", "detail: 02.03.2026", "detail: 1.000,00",
                           "detail: R03", "detail: 03.03.2026", "detail: 234,00",
                           "groupfooter1: R03", "groupfooter1: 3", "groupfooter1: 1.235,50",
                           "groupheader1: G2",
                           "detail: R04", "detail: 04.03.2026", "detail: 10,25",
                           "detail: R05", "detail: 05.03.2026", "detail: 5,00",
                           "groupfooter1: R05", "groupfooter1: 2", "groupfooter1: 15,25",
                           "summary: Ukupno", "summary: 1.250,75", "pagefooter: 1"}));

    // Bands stack from the top margin; the page footer sits at the foot of the page.
    const auto& ops = d.pages[0].ops;
    // Gives the rectangle of the first operation with exactly this text, so the texts looked up
    // should be unique on the page. A text that isn't found gives an empty rectangle, which fails
    // the comparison.
    auto find = [&](const QString& text) {
        for (const auto& op : ops)
            if (op.text == text)
                return op.rect;
        return QRectF();
    };
    // The bands follow one another from the top margin at 10: the title takes 6 mm, the page
    // header 8 and the column header 5, so the group header starts at 29 and the first row at 34.
    // The x values are the left margin plus the element's own x.
    EXPECT_EQ(find("Popis robe"), QRectF(10, 10, 40, 6));
    EXPECT_EQ(find("G1"), QRectF(10, 29, 20, 5));
    EXPECT_EQ(find("R01"), QRectF(10, 34, 20, 5));
    // The left margin, the element's x and its width: 10 + 50 + 30 = 90.
    EXPECT_EQ(find("1,50").right(), 90);
    EXPECT_TRUE(ops.back().align & Qt::AlignLeft) << "the page number is text, left unless told";
    EXPECT_TRUE(find("1.000,00").isValid());
    for (const auto& op : ops) {
        if (op.text == "1.000,00") {
            EXPECT_TRUE(op.align & Qt::AlignRight) << "numbers align right by default";
        }
    }
    // The page footer is placed from below: 100 mm of paper less the 10 mm margin less its own 7
    // mm. The text 1 is unique because the group counts are 3 and 2.
    EXPECT_EQ(find("1").top(), 83);

    EXPECT_TRUE(session.cursor(u"roba")->eof()) << "the start alias was walked to its end";
    EXPECT_EQ(session.selectedAlias(), QStringLiteral("firma")) << "the selection is given back";
}

// Between R03 and R04 the inner key stays false while the outer key goes from G1 to G2. The inner
// group must still close and open again, or its count would run on across the outer groups.
TEST_F(ReportTest, NestedGroupsBreakInnerLevelsWhenAnOuterKeyChanges)
{
    // The last value of each row is aktivan, the key of the inner group. R01 and R02 share one
    // inner group, R03 has its own within G1, and R04 starts G2.
    goods({{"R01", "", "G1", "1", true}, {"R02", "", "G1", "2", true}, {"R03", "", "G1", "3", false},
           {"R04", "", "G2", "4", false}});
    // The first group has no name, so the inner footer refers to it by position: group="1" is the
    // outermost group, counted from 1.
    auto l = layout(R"X(<report version="1">
      <group expression="grupa">
        <groupheader height="5"><field x="0" y="0" width="20" height="5" expression="grupa"/></groupheader>
        <groupfooter height="5"><sum x="0" y="0" width="20" height="5" expression="iznos" reset="group" decimals="0"/></groupfooter>
      </group>
      <group expression="aktivan" name="aktivni">
        <groupheader height="5"><field x="0" y="0" width="20" height="5" expression="aktivan"/></groupheader>
        <groupfooter height="5">
          <count x="0" y="0" width="20" height="5" reset="group"/>
          <sum x="20" y="0" width="20" height="5" expression="iznos" reset="group" group="1" decimals="0"/>
        </groupfooter>
      </group>
      <detail height="5"><field x="0" y="0" width="20" height="5" expression="sifra"/></detail>
    </report>)X");
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 1);
    // Footers close from the inside out and headers open from the outside in. The second value of
    // the inner footer is the outer group's running sum: 1 + 2 = 3 after R02, then 6 after R03. It
    // isn't cleared when just the inner group breaks, and starts again with R04 at 4.
    EXPECT_EQ(transcript(d.pages[0]),
              (QStringList{"groupheader1: G1", "groupheader2: .T.", "detail: R01", "detail: R02",
                           "groupfooter2: 2", "groupfooter2: 3",
                           "groupheader2: .F.", "detail: R03", "groupfooter2: 1", "groupfooter2: 6",
                           "groupfooter1: 6",
                           "groupheader1: G2", "groupheader2: .F.", "detail: R04", "groupfooter2: 1",
                           "groupfooter2: 4", "groupfooter1: 4"}));
}

TEST_F(ReportTest, PageBreaksRepeatHeadersAndResetPageSums)
{
    // The amounts are the row numbers, as the sums below show: rows 1 to 12 give 78, rows 13 to 24
    // give 222, and together they give 300.
    numbered(24);
    auto l = layout(QString::fromUtf8(PagedLayout));
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pageCount, 3) << "24 rows fill two pages; the summary does not fit under them";
    ASSERT_EQ(d.pages.size(), 3);
    // The third page has no detail rows, so its page sum is zero, while the summary on that page
    // still prints the total of the whole report.
    const QStringList footers[] = {{"78,00"}, {"222,00"}, {"0,00"}};
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = d.pages[p];
        EXPECT_EQ(page.number, p + 1);
        EXPECT_EQ(texts(page, ReportBand::Kind::PageHeader), QStringList{QStringLiteral("Stranica %1 od 3").arg(p + 1)});
        EXPECT_EQ(texts(page, ReportBand::Kind::ColumnHeader), QStringList{"Šifra"});
        EXPECT_EQ(texts(page, ReportBand::Kind::PageFooter), footers[p]);
        for (const auto& op : page.ops) {
            // The page footer may reach the bottom margin at 100 - 10 = 90; the other bands must
            // end where the footer starts, at 83. The small addition absorbs rounding when heights
            // are added up.
            EXPECT_LE(op.rect.bottom(), op.band == ReportBand::Kind::PageFooter ? 90 : 83 + 1e-9)
                << "page " << p + 1 << ": " << op.text.toStdString();
        }
    }
    QStringList first = texts(d.pages[0], ReportBand::Kind::Detail);
    // Each row prints its code and its count, so twelve rows give 24 texts and the twelfth row
    // starts at index 22.
    ASSERT_EQ(first.size(), 24);
    EXPECT_EQ(first.mid(0, 2), (QStringList{"R01", "1"}));
    EXPECT_EQ(first.mid(22, 2), (QStringList{"R12", "12"}));
    QStringList second = texts(d.pages[1], ReportBand::Kind::Detail);
    // R13 is the row that no longer fitted on page 1. Its count must be 1 here, so the page totals
    // are cleared before the row is added, and the footer of page 1 must not include it.
    EXPECT_EQ(second.mid(0, 2), (QStringList{"R13", "1"})) << "the page count restarts with the row that moved";
    EXPECT_TRUE(texts(d.pages[2], ReportBand::Kind::Detail).isEmpty());
    EXPECT_EQ(texts(d.pages[2], ReportBand::Kind::Summary), QStringList{"300,00"});
    for (const auto& op : d.pages[2].ops) {
        if (op.band == ReportBand::Kind::Summary) {
            // The top margin, the page header and the column header: 10 + 8 + 5 = 23.
            EXPECT_EQ(op.rect.top(), 23) << "the summary starts its page under the headers";
        }
    }
}

TEST_F(ReportTest, AGroupHeaderMarkedRepeatStandsOverItsRowsOnEveryPage)
{
    numbered(30, 20);   // G1: R01..R20, G2: R21..R30; eleven rows fit under the first header
    // REPEAT isn't part of the description: each case replaces it with an attribute or with
    // nothing before the text is parsed.
    const QString xml = QStringLiteral(R"X(<report version="1" page="custom" width="100" height="100">
      <margins left="10" top="10" right="10" bottom="10"/>
      <pageheader height="8"><text x="0" y="0" width="80" height="5">Stranica {page}</text></pageheader>
      <columnheader height="5"><label x="0" y="0" width="20" height="5">Šifra</label></columnheader>
      <group expression="grupa" name="grupa">
        <groupheader height="5" REPEAT><field x="0" y="0" width="20" height="5" expression="grupa"/></groupheader>
        <groupfooter height="5"><count x="0" y="0" width="20" height="5" reset="group"/></groupfooter>
      </group>
      <detail height="5"><field x="0" y="0" width="20" height="5" expression="sifra"/></detail>
      <pagefooter height="7"><pagenumber x="0" y="0" width="80" height="5"/></pagefooter>
    </report>)X");
    // With repeat, page 2 holds the G1 header again, R12 to R20, the G1 footer and the G2 header,
    // which ends exactly at 83; R21 therefore moves to page 3 and G2 is printed once more above
    // it. Without repeat there is room for R21 on page 2, and page 3 has no group header.
    struct Case {
        const char* repeat;
        QList<QStringList> headers;   // the group headers of each page
    } cases[] = {
        {"repeat=\"true\"", {{"G1"}, {"G1", "G2"}, {"G2"}}},
        {"", {{"G1"}, {"G2"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        // replace changes the string it is called on, so a copy is used and the pattern stays
        // intact for the next case.
        auto l = layout(QString(xml).replace(QStringLiteral("REPEAT"), QString::fromLatin1(c.repeat)));
        ASSERT_TRUE(l);
        ReportDocument d = paginate(*l);
        ASSERT_EQ(d.pages.size(), 3);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(texts(d.pages[p], ReportBand::Kind::GroupHeader), c.headers[p]) << "page " << p + 1;
        // a repeated header stands right under the column header, above the page's first row
        const QStringList page2 = transcript(d.pages[1]);
        // An empty attribute text has the terminating zero as its first character, which selects
        // the expectation without a repeated header.
        EXPECT_EQ(page2.mid(0, 3), (QStringList{"pageheader: Stranica 2", "columnheader: Šifra",
                                                 c.repeat[0] ? "groupheader1: G1" : "detail: R12"}));
        // G1 has 11 rows on page 1 and 9 on page 2. Repeating the header must not clear the
        // group's totals, so the footer counts 20.
        EXPECT_EQ(texts(d.pages[1], ReportBand::Kind::GroupFooter), QStringList{"20"}) << "the group's count is whole";
    }
}

// A page range filters what is kept after the whole report has been worked through, so the page
// total and the sums don't depend on it.
TEST_F(ReportTest, PageRangeKeepsNumbersOfTheWholeReport)
{
    numbered(24);
    auto l = layout(QString::fromUtf8(PagedLayout));
    ReportSelection sel;
    // Both ends belong to the range: 2 to 3 keeps two pages, and index 0 of the result is page
    // number 2.
    sel.fromPage = 2;
    sel.toPage = 3;
    ReportDocument d = paginate(*l, sel);
    EXPECT_EQ(d.pageCount, 3);
    ASSERT_EQ(d.pages.size(), 2);
    EXPECT_EQ(d.pages[0].number, 2);
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::PageHeader), QStringList{"Stranica 2 od 3"});
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Detail).first(), "R13");
    EXPECT_EQ(texts(d.pages[1], ReportBand::Kind::Summary), QStringList{"300,00"}) << "sums run over the skipped pages";

    // A range beyond the last page gives no pages and isn't a fault; pageCount still tells the
    // length of the whole report.
    sel.fromPage = 5;
    sel.toPage = 9;
    d = paginate(*l, sel);
    EXPECT_EQ(d.pageCount, 3);
    EXPECT_TRUE(d.pages.isEmpty());
}

TEST_F(ReportTest, RecordSelectionForWhileAndScope)
{
    // aktivan: T F T T F T; dalje: T T T F T T
    goods({{"R01", "", "", "1", true, true}, {"R02", "", "", "2", false, true}, {"R03", "", "", "3", true, true},
           {"R04", "", "", "4", true, false}, {"R05", "", "", "5", false, true}, {"R06", "", "", "6", true, true}});
    // goRecord takes record numbers, so these are collected once in row order. The walk leaves the
    // pointer at the end of the file, and each case below puts it back on its own start row.
    Cursor& c = *session.cursor(u"roba");
    QList<qint64> recno;
    for (c.goTop(); !c.eof(); c.skip())
        recno << c.recno();
    ASSERT_EQ(recno.size(), 6);

    auto l = layout(R"X(<report version="1">
      <detail height="5"><field x="0" y="0" width="20" height="5" expression="sifra"/></detail>
    </report>)X");
    // One run from a given row with a FOR/WHILE text and a scope, the rows it must print and the
    // row where the pointer must be left.
    struct Case {
        // Without any clause the run covers the whole alias whatever the start row: starting on
        // row 4 still prints R01 first. With WHILE alone, or with NEXT or REST, it begins on the
        // current row.
        int start;          // row the pointer is on (1-based)
        // FOR skips rows and goes on, while WHILE ends the run at the first row that fails. From
        // row 2, WHILE dalje prints R02 and R03 and stops on R04, where the pointer stays.
        // Keywords are read in either letter case.
        const char* forWhile;
        // NEXT counts the rows passed, not the rows printed: NEXT 3 from row 2 covers R02 to R04,
        // and FOR aktivan then leaves R03 and R04. The pointer stays on the last row of the scope,
        // but goes to the end of the file when the rows run out first, as with NEXT 10 from row 5.
        // NEXT 0 prints nothing and doesn't move it.
        const char* scope;
        QStringList rows;
        int end;            // row the pointer is left on; 0: end of file; -1: not checked
    } cases[] = {
        {1, "", "", {"R01", "R02", "R03", "R04", "R05", "R06"}, 0},
        {4, "", "", {"R01", "R02", "R03", "R04", "R05", "R06"}, 0},
        {1, "FOR aktivan", "", {"R01", "R03", "R04", "R06"}, 0},
        {2, "WHILE dalje", "", {"R02", "R03"}, 4},
        {1, "for aktivan while dalje", "all", {"R01", "R03"}, 4},
        {2, "", "NEXT 3", {"R02", "R03", "R04"}, 4},
        {2, "FOR aktivan", "NEXT 3", {"R03", "R04"}, 4},
        {5, "", "NEXT 10", {"R05", "R06"}, 0},
        {1, "", "RECORD 5", {"R05"}, 5},
        {1, "FOR aktivan", "RECORD 5", {}, 5},
        {4, "", "REST", {"R04", "R05", "R06"}, 0},
        {1, "", "NEXT 0", {}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.forWhile) + " / " + k.scope + " from row " + std::to_string(k.start));
        // Each case sets its own start row, because the run before it has moved the pointer.
        ASSERT_TRUE(c.goRecord(recno[k.start - 1]));
        QString err;
        auto sel = ReportSelection::parse(QString::fromUtf8(k.forWhile), QString::fromUtf8(k.scope), &err);
        ASSERT_TRUE(sel) << err.toStdString();
        ReportDocument d = paginate(*l, *sel);
        ASSERT_EQ(d.pages.size(), 1) << "an empty selection still prints its page";
        EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Detail), k.rows);
        if (k.end == 0) {
            EXPECT_TRUE(c.eof());
        } else if (k.end > 0) {
            EXPECT_EQ(c.recno(), recno[k.end - 1]);
        }
    }
}

TEST_F(ReportTest, StretchBandGrowsWithWrappedText)
{
    // One character takes 0.6 * 9 pt = 5.4 pt, or 1.905 mm, so ten take 19.05 mm and eleven would
    // need 20.96. The text breaks before tri, since "jedan dva tri" has 13 characters; "tri
    // četiri" has exactly ten and still fits.
    goods({{"R01", "jedan dva tri četiri pet", "", "1"}, {"R02", "kratko", "", "2"}});
    // Estimated widths: 0.6 em a character, 9 pt: ten characters in 20 mm.
    auto l = layout(R"X(<report version="1" fontsize="9">
      <detail height="5" stretch="true">
        <field x="0" y="0" width="20" height="5" expression="naziv"/>
        <field x="20" y="0" width="20" height="5" expression="sifra"/>
      </detail>
    </report>)X");
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 1);
    const auto& ops = d.pages[0].ops;
    // Two fields for each of two rows: index 0 is the wrapped naziv of R01 and index 2 the naziv
    // of R02.
    ASSERT_EQ(ops.size(), 4);
    const double lh = ReportPaginator::lineHeight(ops[0].font);
    EXPECT_EQ(ops[0].text, QStringLiteral("jedan dva\ntri četiri\npet"));
    EXPECT_DOUBLE_EQ(ops[0].rect.height(), 3 * lh);
    // The description gives no margins, so the first band starts at the default top margin of 10.
    EXPECT_DOUBLE_EQ(ops[2].rect.top(), 10 + 3 * lh) << "the next row starts under the grown band";
    EXPECT_EQ(ops[2].text, "kratko");
    EXPECT_DOUBLE_EQ(ops[2].rect.height(), 5) << "a short text keeps the band's height";
}

TEST_F(ReportTest, PrintWhenLeavesOutBandsAndElementsButNotTheirRows)
{
    // The last two values are aktivan and dalje. R01 prints the row and the label, R02 has its
    // band left out, and R03 prints without the label.
    goods({{"R01", "", "", "1", true, true}, {"R02", "", "", "2", false, false}, {"R03", "", "", "4", true, false}});
    auto l = layout(R"X(<report version="1">
      <detail height="5" printwhen="aktivan">
        <field x="0" y="0" width="20" height="5" expression="sifra"/>
        <label x="20" y="0" width="20" height="5" printwhen="dalje">dalje</label>
      </detail>
      <summary height="5"><count x="0" y="0" width="20" height="5"/><sum x="20" y="0" width="20" height="5" expression="iznos" decimals="2"/></summary>
    </report>)X");
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 1);
    // A row whose band isn't printed still counts: the summary shows 3 rows and 1 + 2 + 4 = 7,
    // with R02 included.
    EXPECT_EQ(transcript(d.pages[0]), (QStringList{"detail: R01", "detail: dalje", "detail: R03", "summary: 3", "summary: 7,00"}));
}

// A band of 400 mm can't fit on any A5 page, which is 210 mm high. It must be placed all the same:
// moving it to a new page would never make room, so a paginator that kept looking for space would
// not end.
TEST_F(ReportTest, BandTallerThanThePageTakesAPageOfItsOwn)
{
    numbered(3);
    auto l = layout(R"X(<report version="1" page="A5">
      <pageheader height="10"><text x="0" y="0" width="50" height="5">{page}/{pages}</text></pageheader>
      <detail height="400"><field x="0" y="0" width="20" height="5" expression="sifra"/></detail>
    </report>)X");
    ReportDocument d = paginate(*l);
    // Exactly three pages for three rows: the band goes under the page header of the page already
    // open, without an empty page before it.
    ASSERT_EQ(d.pageCount, 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(transcript(d.pages[p]),
                  (QStringList{QStringLiteral("pageheader: %1/3").arg(p + 1), QStringLiteral("detail: R0%1").arg(p + 1)}));
}

// Runs the sample layout, which names no fields of its own: captions and values are made from the
// fields of the alias, in field order.
TEST_F(ReportTest, GenericLayoutListsEveryFieldAsAColumn)
{
    goods({{"R01", "Vijci M8", "G1", "1234.5"}});
    QString err;
    auto l = ReportLayout::load(etalonPath(), &err);
    ASSERT_TRUE(l) << err.toStdString();
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 1);
    // The expected print date is a constant, so the run must get it from the fixture and not from
    // the clock.
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::PageHeader), (QStringList{"ROBA", "Datum ispisa: 04.05.2026"}));
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::ColumnHeader),
              (QStringList{"SIFRA", "NAZIV", "GRUPA", "IZNOS", "DATUM", "AKTIVAN", "DALJE"}));
    // Values are formatted by their type: amounts with Croatian separators, dates as day, month
    // and year, logical values as .T. or .F.
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Detail),
              (QStringList{"R01", "Vijci M8", "G1", "1.234,50", "01.03.2026", ".T.", ".T."}));
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::PageFooter), QStringList{"Stranica 1 od 1"});
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Summary), (QStringList{"Ukupno redaka:", "1"}));

    // Captions stand over their values.
    QList<QRectF> heads, cells;
    // Other kinds of operation, such as lines, are passed over so that captions and values pair up
    // by index.
    for (const auto& op : d.pages[0].ops) {
        if (op.kind != ReportOp::Kind::Text)
            continue;
        if (op.band == ReportBand::Kind::ColumnHeader)
            heads << op.rect;
        if (op.band == ReportBand::Kind::Detail)
            cells << op.rect;
    }
    ASSERT_EQ(heads.size(), cells.size());
    for (int i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(heads[i].left(), cells[i].left());
        EXPECT_EQ(heads[i].width(), cells[i].width());
    }
    // The field is five times as long as sifra; asking for more than four times the width leaves
    // room for what a column needs besides its characters.
    EXPECT_GT(cells[1].width(), 4 * cells[0].width()) << "naziv C(30) against sifra C(6)";
}

TEST_F(ReportTest, GenericLayoutNarrowsTextColumnsAndLeavesOutWhatDoesNotFit)
{
    // 8 text fields of 40 characters: all of them, narrowed; 60: the first ones only
    for (const int count : {8, 60}) {
        SCOPED_TRACE(count);
        QList<FieldDef> fields;
        for (int i = 1; i <= count; ++i)
            fields << FieldDef::make(QStringLiteral("opis%1").arg(i), FieldType::Character, 40);
        // Both turns of the loop use the same session, so each cursor gets an alias of its own.
        const QString alias = QStringLiteral("siroka%1").arg(count);
        ASSERT_TRUE(session.createCursor(alias, fields));
        Cursor& c = *session.cursor(alias);
        c.append();
        for (int i = 1; i <= count; ++i)
            c.setValue(QStringLiteral("opis%1").arg(i), QStringLiteral("v%1").arg(i));
        // No columns are chosen here, so the fields of the alias decide what is shown and the
        // paginator has to make them fit the page width.
        auto l = ReportLayout::load(etalonPath(), nullptr);
        ASSERT_TRUE(l);
        ReportDocument d = paginate(*l, {}, alias);
        ASSERT_EQ(d.pages.size(), 1);
        QStringList heads = texts(d.pages[0], ReportBand::Kind::ColumnHeader);
        // All eight columns must survive by being narrowed. Of the 60 some must go, and the check
        // that at least two are left keeps the comparison below from passing on an empty list.
        if (count == 8)
            EXPECT_EQ(heads.size(), 8);
        else
            ASSERT_LT(heads.size(), count);
        ASSERT_GE(heads.size(), 2);
        for (int i = 0; i < heads.size(); ++i)
            EXPECT_EQ(heads[i], QStringLiteral("OPIS%1").arg(i + 1)) << "the first columns, in field order";
        // A column that is left out must go from both bands; a value without its caption would
        // shift the table.
        EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Detail).size(), heads.size());
        for (const auto& op : d.pages[0].ops) {
            // The right edge of the print area is the paper width less the right margin, with a
            // small allowance for rounding.
            EXPECT_LE(op.rect.right(), l->paperSize.width() - l->margins.right() + 1e-9) << op.text.toStdString();
            if (op.band == ReportBand::Kind::ColumnHeader)
                EXPECT_GE(op.rect.width() + 1e-9, ReportPaginator::estimatedTextWidth(op.text, op.font))
                    << "a caption is never cut: " << op.text.toStdString();
        }
    }
}

TEST_F(ReportTest, GenericLayoutShowsTheChosenColumnsUnderTheirCaptions)
{
    // The cursor holds more fields than the two that are shown below, so the test also proves that
    // the others stay away.
    goods({{"R01", "Vijci", "", "1"}});
    auto l = ReportLayout::load(etalonPath(), nullptr);
    ASSERT_TRUE(l);
    // a chosen field the alias lacks is left out; a field not chosen never shows
    const ReportDocument d = paginate(*l, {}, QStringLiteral("roba"),
                                      QList<ReportPaginator::Column>{{QStringLiteral("naziv"), QStringLiteral("Naziv robe")},
                                                                     {QStringLiteral("nema"), QStringLiteral("Nema")},
                                                                     {QStringLiteral("sifra"), QStringLiteral("Šifra")}});
    ASSERT_EQ(d.pages.size(), 1);
    // The order is that of the chosen list, naziv before sifra, although sifra comes first in the
    // alias, and the given captions replace the field names.
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::ColumnHeader), QStringList({"Naziv robe", "Šifra"}));
    EXPECT_EQ(texts(d.pages[0], ReportBand::Kind::Detail), QStringList({"Vijci", "R01"}));
}

// These faults appear when a layout meets an open session: the description and the selection are
// accepted, and the run returns false with a message.
TEST_F(ReportTest, FaultsOfARunAreReportedWithWhatFailed)
{
    goods({{"R01", "Vijci", "", "1"}});
    const QString detail = QStringLiteral(R"X(<report version="1"><detail height="5">%1</detail></report>)X");
    struct Case {
        QString element;
        const char* forWhile;
        QString alias;
        // Parts of the message that must all be present, in any order, such as the expression and
        // what is wrong with it.
        QStringList message;
    } cases[] = {
        {"", "", "nema", {"\"nema\"", "nije otvoren"}},
        {R"(<field x="0" y="0" width="9" height="5" expression="a b"/>)", "", "roba",
         {"Greška u izrazu \"a b\"", "redak 1 opisa izvještaja"}},
        {R"(<field x="0" y="0" width="9" height="5" expression="nepostoji"/>)", "", "roba",
         {"\"nepostoji\"", "ne postoji u \"roba\""}},
        {R"(<field x="0" y="0" width="9" height="5" expression="nema.naziv"/>)", "", "roba", {"\"nema\" nije otvoren"}},
        {"", "FOR sifra", "roba", {"\"sifra\" (FOR) nije logički izraz"}},
        {R"(<label x="0" y="0" width="9" height="5" printwhen="iznos">x</label>)", "", "roba", {"nije logički izraz"}},
        {R"(<sum x="0" y="0" width="9" height="5" expression="naziv"/>)", "", "roba", {"\"naziv\"", "traži broj"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.element.toStdString() + " " + k.forWhile);
        auto l = layout(detail.arg(k.element));
        ASSERT_TRUE(l);
        // FOR sifra is accepted here, since the type of a field is known only once the alias is
        // open; the run then refuses it as not logical.
        auto sel = ReportSelection::parse(QString::fromUtf8(k.forWhile), QString(), nullptr);
        ASSERT_TRUE(sel);
        // The paginator is called directly to get at its return value and its message.
        ReportPaginator p(*l, expressions);
        QString err;
        EXPECT_FALSE(p.run(session, k.alias, *sel, &err));
        for (const QString& m : k.message)
            EXPECT_TRUE(err.contains(m)) << err.toStdString();
    }
}

// Joins two aliases through a relation and starts a page for each group, then checks that page
// header, rows and group footer all read the related row that belongs to them.
TEST_F(ReportTest, ARelatedAliasStandsOnTheRowOfEachRecordAndAGroupCanStartItsOwnPage)
{
    // the party rows are in another order than the goods, and G3 has none
    goods({{"R01", "Vijci", "G1", "1"}, {"R02", "Matice", "G1", "2"}, {"R03", "Čavli", "G2", "3"},
           {"R04", "Žice", "G3", "4"}});
    ASSERT_TRUE(session.createCursor(QStringLiteral("kupci"), {FieldDef::make(QStringLiteral("grupa"), FieldType::Character, 10),
                                                                FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 20)}));
    Cursor& kupci = *session.cursor(u"kupci");
    // G2 is added before G1, the reverse of the goods. The first pair names its type so that the
    // bare braces after it can be read as the same type.
    for (const auto& [g, n] : {std::pair{"G2", "Drava"}, {"G1", "Sava"}}) {
        kupci.append();
        kupci.setValue(u"grupa", QString::fromLatin1(g));
        kupci.setValue(u"naziv", QString::fromLatin1(n));
    }
    // The pointer starts on the G2 row. Without the relation moving it, page 1 would show Drava in
    // place of Sava.
    kupci.goTop();
    auto l = layout(QStringLiteral(R"X(<?xml version="1.0"?>
<report version="1" page="custom" width="100" height="100">
  <margins left="10" top="10" right="10" bottom="10"/>
  <relation alias="kupci" key="grupa" expression="roba.grupa"/>
  <pageheader height="6"><field x="0" y="0" width="40" height="5" expression="kupci.naziv"/></pageheader>
  <group expression="grupa" newpage="true">
    <groupfooter height="5"><sum x="0" y="0" width="30" height="5" expression="iznos" reset="group" decimals="2"/>
      <field x="40" y="0" width="40" height="5" expression="kupci.naziv"/></groupfooter>
  </group>
  <detail height="5"><field x="0" y="0" width="20" height="5" expression="sifra"/></detail>
</report>)X"));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->relations.size(), 1);
    // The mark sits on the group, yet it opens no blank page before the first one: three groups
    // give three pages.
    EXPECT_TRUE(l->groups[0].newPage);
    ReportDocument d = paginate(*l);
    ASSERT_EQ(d.pages.size(), 3);
    // The related row must follow the goods in step. The page header already reads the party of
    // the first row on its page, while the group footer still reads that of the closing group,
    // although the next row has another key.
    EXPECT_EQ(transcript(d.pages[0]), (QStringList{"pageheader: Sava", "detail: R01", "detail: R02",
                                                   "groupfooter1: 3,00", "groupfooter1: Sava"}));
    // The sum is 3,00 again by the data, not carried over: page 1 adds 1 + 2, and page 2 has the
    // single amount 3.
    EXPECT_EQ(transcript(d.pages[1]), (QStringList{"pageheader: Drava", "detail: R03", "groupfooter1: 3,00",
                                                   "groupfooter1: Drava"}));
    EXPECT_EQ(transcript(d.pages[2]), (QStringList{"detail: R04", "groupfooter1: 4,00"}))
        << "a key without a row leaves the alias at its end: its fields print empty";

    QString err;
    // A relation needs its expression, and this can be judged from the description alone, so parse
    // refuses it.
    EXPECT_FALSE(ReportLayout::parse(R"(<report version="1"><relation alias="kupci" key="grupa"/></report>)", QString(), &err));
    EXPECT_FALSE(err.isEmpty());
    ReportPaginator p(*layout(QStringLiteral(R"(<report version="1"><relation alias="nema" key="grupa" expression="grupa"/>
      <detail height="5"/></report>)")), expressions);
    // Whether an alias is open is known only with a session, so this description loads and the run
    // refuses it. The message must name the alias, even though no element prints from it.
    EXPECT_FALSE(p.run(session, QStringLiteral("roba"), {}, &err));
    EXPECT_TRUE(err.contains(u"nema")) << err.toStdString();
}
