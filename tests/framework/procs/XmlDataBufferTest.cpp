/*
 * Checks the XML text that carries records together with their field definitions. write() produces
 * it by way of a work cursor in the session, fields() reads the definitions back, and toCursor()
 * rebuilds a cursor from the text. The first test follows values and schema all the way round, the
 * second covers a buffer without rows and texts that must be refused, and the third compares the
 * exact layout under options. Each test has a database and session of its own, the database
 * declared first because the session is built on it.
 */
#include "framework/procs/XmlDataBuffer.h"
#include "tests/support/TestDatabase.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using framework::XmlDataBuffer;
using namespace platform;

namespace {

Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// The order of this list matters: row() assigns values by position and the round trip compares
// cursor columns by the same index. The list is static, so the returned reference stays valid.
const QList<FieldDef>& everyKind()
{
    static const QList<FieldDef> f{FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 8),
                                   FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 16, 4),
                                   FieldDef::make(QStringLiteral("kolicina"), FieldType::Integer),
                                   FieldDef::make(QStringLiteral("datum"), FieldType::Date),
                                   FieldDef::make(QStringLiteral("vrijeme"), FieldType::DateTime),
                                   FieldDef::make(QStringLiteral("fiksno"), FieldType::Logical),
                                   FieldDef::make(QStringLiteral("opis"), FieldType::Memo)};
    return f;
}

// Values are matched to the fields of everyKind() by position. There may be fewer values than
// fields, but not more, since the index runs into that list.
Record row(const QList<Value>& values)
{
    Record r;
    for (int i = 0; i < values.size(); ++i)
        r.add(everyKind()[i].name, values[i]);
    return r;
}

} // namespace

TEST(XmlDataBuffer, RoundTripKeepsEveryValueAndTheSchema)
{
    testsupport::TestDatabase tdb;
    DataSession s(tdb.db());
    // The memo holds what XML tends to lose: a parser turns raw CR LF and CR into LF, ]]> ends a
    // CDATA section, and < and & are markup. The second row holds the empty or zero value of each
    // kind except the first, which has leading blanks instead.
    const QList<Record> rows{
        row({"ab  ", dec("-1234.5678"), 42, QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(13, 5, 9)), true,
             "prvi\r\nredak / ]]> <&>\rkraj"}),
        row({"  x y", dec("0"), 0, QDate(), QDateTime(), false, ""}),
    };
    QString why;
    auto text = XmlDataBuffer::write(s, QStringLiteral("czapis"), everyKind(), rows, &why);
    ASSERT_TRUE(text) << why.toStdString();
    EXPECT_FALSE(s.isOpen(u"czapis")) << "the work cursor is closed again";
    EXPECT_TRUE(text->contains(QStringLiteral("<sifra>ab      </sifra>"))) << "trailing blanks are kept";
    EXPECT_TRUE(text->contains(QStringLiteral("name=\"iznos\" type=\"N\" width=\"16\" decimals=\"4\"")));
    EXPECT_EQ(text->count(QStringLiteral("<czapis>")), 2) << "rows are named after the work cursor";

    auto fields = XmlDataBuffer::fields(*text, &why);
    ASSERT_TRUE(fields) << why.toStdString();
    ASSERT_EQ(fields->size(), everyKind().size());
    for (int i = 0; i < fields->size(); ++i) {
        SCOPED_TRACE(everyKind()[i].name.toStdString());
        EXPECT_EQ((*fields)[i].name, everyKind()[i].name);
        EXPECT_EQ((*fields)[i].type, everyKind()[i].type);
        EXPECT_EQ((*fields)[i].width, everyKind()[i].width);
        EXPECT_EQ((*fields)[i].decimals, everyKind()[i].decimals);
    }

    ASSERT_TRUE(XmlDataBuffer::toCursor(s, *text, QStringLiteral("natrag"), &why)) << why.toStdString();
    Cursor& c = *s.cursor(u"natrag");
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("natrag"));
    int n = 0;
    for (c.goTop(); !c.eof(); c.skip(), ++n) {
        SCOPED_TRACE(n);
        // Stops the test before rows[n] would be read past its end if too many rows came back.
        ASSERT_LT(n, rows.size());
        for (int i = 0; i < everyKind().size(); ++i) {
            const FieldDef& f = everyKind()[i];
            Value want = rows[n].get(f.name);
            // Character fields come back filled to their width: "ab  " returns as ab and six
            // blanks in a field of 8. The other kinds must equal what went in, empty dates
            // included.
            if (f.type == FieldType::Character)
                want = want.text().leftJustified(f.width, u' ');
            EXPECT_EQ(c.value(i), want) << f.name.toStdString();
        }
    }
    EXPECT_EQ(n, 2);
}

TEST(XmlDataBuffer, EmptyBufferAndRefusedTexts)
{
    testsupport::TestDatabase tdb;
    DataSession s(tdb.db());
    auto empty = XmlDataBuffer::write(s, QStringLiteral("cstavke"), everyKind(), {});
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->contains(QStringLiteral("<cstavke>")));
    ASSERT_TRUE(XmlDataBuffer::toCursor(s, *empty, QStringLiteral("prazno")));
    EXPECT_EQ(s.cursor(u"prazno")->count(), 0) << "a buffer without rows gives a cursor without rows";
    EXPECT_EQ(s.cursor(u"prazno")->def().fields.size(), everyKind().size());

    // In order: empty text, no schema, a quote in a field name, a width of 9999, an unknown type
    // letter, and a row whose tags do not match. The last one has a good schema and fails only at
    // its rows, so it checks that no partly filled cursor is left open.
    const char* bad[] = {
        "",
        "<data><red><a>1</a></red></data>",   // no schema
        "<data><s:table xmlns:s=\"urn:spedicija:memorows-schema\" name=\"r\">"
        "<s:field name=\"a&quot;b\" type=\"C\" width=\"5\" decimals=\"0\"/></s:table></data>",
        "<data><s:table xmlns:s=\"urn:spedicija:memorows-schema\" name=\"r\">"
        "<s:field name=\"a\" type=\"C\" width=\"9999\" decimals=\"0\"/></s:table></data>",
        "<data><s:table xmlns:s=\"urn:spedicija:memorows-schema\" name=\"r\">"
        "<s:field name=\"a\" type=\"Q\" width=\"5\" decimals=\"0\"/></s:table></data>",
        "<data><s:table xmlns:s=\"urn:spedicija:memorows-schema\" name=\"r\">"
        "<s:field name=\"a\" type=\"C\" width=\"5\" decimals=\"0\"/></s:table><r><a>x</r></data>",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        QString why;
        EXPECT_FALSE(XmlDataBuffer::toCursor(s, QString::fromUtf8(b), QStringLiteral("los"), &why));
        // Each refusal must give a reason; why is declared inside the loop so that an earlier
        // text's reason can't satisfy this check.
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(s.isOpen(u"los"));
    }
}

TEST(XmlDataBuffer, OptionsLayTheTextOut)
{
    testsupport::TestDatabase tdb;
    DataSession s(tdb.db());
    const QList<FieldDef> fields{FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 12),
                                 FieldDef::make(QStringLiteral("opis"), FieldType::Memo)};
    Record r;
    // The same kinds of characters go through both ways of writing: the character field uses
    // references for them, the memo uses CDATA sections.
    r.add(QStringLiteral("naziv"), QStringLiteral("<a> & 😀"));
    r.add(QStringLiteral("opis"), QStringLiteral("x&lty&gt]]>z 😀 Č"));
    XmlDataBuffer::Options o;
    o.inlineSchema = false;
    o.rowElement = QStringLiteral("redak");
    // The emoji has no place in Windows-1250 and must be written as a numeric reference, while Č
    // has one and stays. References are not recognised inside CDATA, so a section has to be closed
    // before one and reopened after it.
    o.encoding = QStringLiteral("Windows-1250");
    o.lineBreak = QStringLiteral("\n");
    o.indent = false;
    o.angleReferences = true;
    QString why;
    const auto text = XmlDataBuffer::write(s, QStringLiteral("czapis"), fields, {r}, o, &why);
    ASSERT_TRUE(text) << why.toStdString();
    // The name is padded to 12 counted in UTF-16 units: the emoji takes two, the value 8 in all,
    // so four blanks follow. In the memo each & stands outside CDATA as &amp;, which keeps "&lt"
    // from appearing. Its ]]> is split over two sections, ]] ending one and > starting the next.
    EXPECT_EQ(*text, QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>\n<data>\n<redak>\n"
                                    "<naziv>&#60;a&#62; &amp; &#128512;    </naziv>\n"
                                    "<opis><![CDATA[x]]>&amp;<![CDATA[lty]]>&amp;<![CDATA[gt]]]]><![CDATA[>z ]]>&#128512;"
                                    "<![CDATA[ Č]]></opis>\n</redak>\n</data>\n"));
    // no "&lt" or "&gt" of the text's own, and a standard parse gives the values back
    EXPECT_FALSE(text->contains(QStringLiteral("&lt")) || text->contains(QStringLiteral("&gt")));
    QXmlStreamReader xml(*text);
    QStringList values;
    // For data and redak neither branch acts, so the next call steps into their children.
    // readElementText joins the CDATA sections and references of a field into one text.
    while (xml.readNextStartElement())
        if (xml.name() == u"naziv" || xml.name() == u"opis")
            values << xml.readElementText();
        else if (xml.name() != u"data" && xml.name() != u"redak")
            xml.skipCurrentElement();
    EXPECT_EQ(values, (QStringList{QStringLiteral("<a> & 😀    "), QStringLiteral("x&lty&gt]]>z 😀 Č")}));
}
