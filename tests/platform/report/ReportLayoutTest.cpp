/*
 * Checks how a report description in XML becomes a ReportLayout and how a faulty one is refused.
 * The first test writes a description and an image into a temporary directory, loads them and
 * reads back the page, margins, environment, groups and bands; it then parses a small custom page
 * from a string and loads the sample from the source tree. The second test runs a table of faulty
 * descriptions through parse and compares the file name, line and text in the message. The tests
 * share no state: each has its own err string, filled by the call under test.
 */
#include "platform/report/ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// SOURCE_DIR has to be a string literal set by the build, because it is joined to the rest of the
// path at compile time. The sample is read from the source tree, so the sources must be present
// where the tests run.
QString etalonPath()
{
    return QStringLiteral(SOURCE_DIR "/resources/reports/etalon1.xml");
}

} // namespace

TEST(ReportLayoutTest, ReadsPageBandsGroupsAndEnvironment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The image has to exist before the load, since a description naming an absent file is
    // refused, as the nema.png case of the next test shows.
    QImage(4, 4, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("logo.png")));
    QFile f(dir.filePath(QStringLiteral("racun.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The input has a lower-case page name, indented and blank environment lines, and two groups
    // that each have just one of their two bands, so the checks below also cover normalised names
    // and absent bands.
    f.write(R"X(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" name="racun" page="a4" orientation="landscape" fontsize="10">
  <margins left="15" top="12" right="5" bottom="8"/>
  <environment>
      DRIVER=winspool
      ORIENTATION=2

      COPIES=2
  </environment>
  <group expression="id_kupca" name="kupac">
    <groupfooter height="6"><sum x="0" y="0" width="30" height="6" expression="iznos" reset="group"/></groupfooter>
  </group>
  <group expression="valuta">
    <groupheader height="4"><count x="0" y="0" width="9" height="4" reset="group" group="kupac"/></groupheader>
  </group>
  <detail height="5" stretch="true">
    <field x="0" y="0" width="30" height="5" expression="stavke.opis" bold="true" align="center"/>
    <image x="50" y="0" width="10" height="5" file="logo.png"/>
  </detail>
  <summary height="5"><count x="0" y="0" width="9" height="4" reset="group"/></summary>
</report>)X");
    // Closing flushes the buffered text to disk; load opens the file by its name and would
    // otherwise read an incomplete description.
    f.close();

    QString err;
    auto l = ReportLayout::load(f.fileName(), &err);
    ASSERT_TRUE(l) << err.toStdString();
    EXPECT_EQ(l->pageName, "A4");
    EXPECT_TRUE(l->landscape);
    // Landscape swaps the sides of A4, 210 x 297 to 297 x 210, and portraitSize turns them back.
    EXPECT_EQ(l->paperSize, QSizeF(297, 210));
    EXPECT_EQ(l->portraitSize(), QSizeF(210, 297));
    EXPECT_EQ(l->margins, QMarginsF(15, 12, 5, 8));
    // The paper width less the side margins: 297 - 15 - 5 = 277.
    EXPECT_DOUBLE_EQ(l->contentWidth(), 277);
    // Lines are trimmed, the blank one is dropped and the order is kept. The lookup below ignores
    // letter case, and an absent name gives an empty value, not a fault.
    EXPECT_EQ(l->environment(), (QStringList{"DRIVER=winspool", "ORIENTATION=2", "COPIES=2"}));
    EXPECT_EQ(l->environmentValue(QStringLiteral("copies")), "2");
    EXPECT_EQ(l->environmentValue(QStringLiteral("DEVICE")), "");

    ASSERT_EQ(l->groups.size(), 2);
    EXPECT_FALSE(l->groups[0].header);
    ASSERT_TRUE(l->groups[0].footer);
    // resetGroup is a zero-based index into groups, so 0 is the outer group kupac and 1 the inner
    // group on valuta.
    EXPECT_EQ(l->groups[0].footer->elements[0].resetGroup, 0) << "a group band resets with its own group";
    EXPECT_EQ(l->groups[1].header->elements[0].resetGroup, 0) << "named group";
    EXPECT_EQ(l->summary->elements[0].resetGroup, 1) << "outside groups: the innermost";

    ASSERT_TRUE(l->detail);
    EXPECT_TRUE(l->detail->stretch);
    const ReportElement& field = l->detail->elements[0];
    EXPECT_EQ(field.expression, "stavke.opis");
    EXPECT_TRUE(field.font.bold);
    EXPECT_DOUBLE_EQ(field.font.size, 10) << "the report's font size";
    EXPECT_EQ(field.align, Qt::AlignHCenter);
    EXPECT_EQ(field.rect, QRectF(0, 0, 30, 5));
    EXPECT_EQ(l->detail->elements[1].imagePath, QFileInfo(dir.filePath(QStringLiteral("logo.png"))).absoluteFilePath())
        << "images are read beside the layout";

    // A custom page takes its size from width and height, and a description without a single band
    // is still valid.
    auto custom = ReportLayout::parse(R"(<report version="1" page="custom" width="100" height="50"/>)", QString(), &err);
    ASSERT_TRUE(custom) << err.toStdString();
    EXPECT_EQ(custom->paperSize, QSizeF(100, 50));

    EXPECT_TRUE(ReportLayout::load(etalonPath(), &err)) << err.toStdString();
}

TEST(ReportLayoutTest, FaultsNameTheFileAndTheLine)
{
    struct Case {
        const char* xml;
        int line;
        const char* message;
    } cases[] = {
        {"<report version=\"1\">\n<detail height=\"5\">\n</report>", 3, "neispravan XML"},
        {"", 1, "neispravan XML"},
        {"<izvjestaj version=\"1\"/>", 1, "korijenski element mora biti <report>"},
        {"<report/>", 1, "element <report> traži atribut \"version\""},
        {"<report version=\"2\"/>", 1, "nepodržana inačica opisa \"2\" (podržana je 1)"},
        {"<report version=\"1\">\n\n  <footer height=\"5\"/>\n</report>", 3, "nepoznat element <footer>"},
        {"<report version=\"1\">\n<detail height=\"5\" visina=\"4\"/>\n</report>", 2,
         "nepoznat atribut \"visina\" elementa <detail>"},
        {"<report version=\"1\">\n<detail/>\n</report>", 2, "element <detail> traži atribut \"height\""},
        {"<report version=\"1\">\n<detail height=\"5\">\n<field x=\"0\" y=\"0\" width=\"9\" height=\"5\"/>\n</detail>\n</report>",
         3, "element <field> traži atribut \"expression\""},
        {"<report version=\"1\">\n<detail height=\"5\">\n\n<label x=\"1,5\" y=\"0\" width=\"9\" height=\"5\">a</label>\n</detail>\n</report>",
         4, "atribut \"x\" nije broj: \"1,5\""},
        {"<report version=\"1\">\n<detail height=\"-5\"/>\n</report>", 2, "atribut \"height\" ne smije biti negativan"},
        {"<report version=\"1\">\n<detail height=\"5\"/>\n<detail height=\"5\"/>\n</report>", 3,
         "traka <detail> je navedena dvaput"},
        {"<report version=\"1\">\n<detail height=\"5\">\n<label x=\"0\" y=\"0\" width=\"9\" height=\"5\" align=\"middle\">a</label>\n"
         "</detail>\n</report>",
         3, "atribut \"align\" traži jedno od: left, center, right, a ne \"middle\""},
        {"<report version=\"1\">\n<group expression=\"a\"/>\n<summary height=\"5\">\n"
         "<sum x=\"0\" y=\"0\" width=\"9\" height=\"5\" expression=\"b\" reset=\"group\" group=\"kupac\"/>\n</summary>\n</report>",
         4, "nepoznata grupa \"kupac\""},
        {"<report version=\"1\">\n<summary height=\"5\">\n<count x=\"0\" y=\"0\" width=\"9\" height=\"5\" reset=\"group\"/>\n"
         "</summary>\n</report>",
         3, "zbroj se poništava po grupi, a izvještaj nema grupa"},
        {"<report version=\"1\">\n<detail height=\"5\">\n<image x=\"0\" y=\"0\" width=\"9\" height=\"5\" file=\"nema.png\"/>\n"
         "</detail>\n</report>",
         3, "slika \"nema.png\" ne postoji"},
        {"<report version=\"1\" page=\"custom\" width=\"100\"/>", 1, "element <report> traži atribut \"height\""},
        {"<report version=\"1\" page=\"B5\"/>", 1, "nepoznata veličina stranice \"B5\""},
        {"<report version=\"1\">\n<margins left=\"150\" right=\"100\"/>\n</report>", 1, "margine ne ostavljaju mjesta na stranici"},
        {"<report version=\"1\">\n<columnheader height=\"5\"><autocolumns/></columnheader>\n<detail height=\"5\"/>\n</report>", 1,
         "naslovi <autocolumns> traže <autocolumns> u traci <detail>"},
        {"<report version=\"1\">\n<detail height=\"5\" stretch=\"da\"/>\n</report>", 2,
         "atribut \"stretch\" traži true ili false, a ne \"da\""},
        {"<report version=\"1\">\n<detail height=\"5\">\n<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\">crta</line>\n</detail>\n</report>", 3,
         "element <line> nema teksta"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.xml);
        QString err;
        EXPECT_FALSE(ReportLayout::parse(k.xml, QString(), &err, QStringLiteral("test.xml")));
        // The colon after the number makes the line exact: an expected 3 would not match a
        // reported 30.
        EXPECT_TRUE(err.startsWith(QStringLiteral("Greška u opisu izvještaja \"test.xml\", redak %1: ").arg(k.line)))
            << err.toStdString();
        // The expected texts are UTF-8 literals with Croatian letters, so they are decoded before
        // the comparison.
        EXPECT_TRUE(err.contains(QString::fromUtf8(k.message))) << err.toStdString();
    }

    // A file that can't be read has no line to name, so the message holds just the path and the
    // reason.
    QString err;
    EXPECT_FALSE(ReportLayout::load(QStringLiteral("/nema/takvog/opisa.xml"), &err));
    EXPECT_TRUE(err.contains(u"\"/nema/takvog/opisa.xml\" nije moguće pročitati")) << err.toStdString();
}
