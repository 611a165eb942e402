/*
 * Carries a report test from rows to comparable text. goods or numbered fills the cursor, layout
 * parses the report's XML, and paginate runs that layout over the cursor by its alias, so the rows
 * have to be there first. The resulting pages are reduced by transcript or texts to string lists.
 * Helpers that return a value record failures without stopping the test, and paginate hands back
 * an empty document when the run fails.
 */
#pragma once
// A data session with an in-memory cursor of goods for the report writer's tests,
// and a short transcript of the texts of a page.

#include "tests/support/TestDatabase.h"

#include "platform/report/FieldOnlyExpressions.h"
#include "platform/report/ReportPaginator.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace reporttest {

using namespace platform;

struct Goods {
    QString sifra;
    QString naziv;
    QString grupa;
    QString iznos;       // decimal point
    bool aktivan = true;
    bool dalje = true;
};

class ReportTest : public ::testing::Test {
protected:
    ReportTest() : session(tdb.db()) {}

    // Cursor "roba": sifra C(6), naziv C(30), grupa C(4), iznos N(12,2), datum D,
    // aktivan L, dalje L; datum is 1.3.2026 plus the row's index in days.
    Cursor& goods(const QList<Goods>& rows)
    {
        // The checks here are EXPECT_ because ASSERT_ can stand only in a function that returns
        // void.
        EXPECT_TRUE(session.createCursor(QStringLiteral("roba"),
                                         {FieldDef::make(QStringLiteral("sifra"), FieldType::Character, 6),
                                          FieldDef::make(QStringLiteral("naziv"), FieldType::Character, 30),
                                          FieldDef::make(QStringLiteral("grupa"), FieldType::Character, 4),
                                          FieldDef::make(QStringLiteral("iznos"), FieldType::Numeric, 12, 2),
                                          FieldDef::make(QStringLiteral("datum"), FieldType::Date),
                                          FieldDef::make(QStringLiteral("aktivan"), FieldType::Logical),
                                          FieldDef::make(QStringLiteral("dalje"), FieldType::Logical)}));
        Cursor& c = *session.cursor(u"roba");
        c.setBufferMode(5);   // rows are written by the commit below
        int i = 0;
        for (const Goods& g : rows) {
            EXPECT_TRUE(c.append());
            EXPECT_TRUE(c.setValue(u"sifra", g.sifra)) << c.lastError().message.toStdString();
            EXPECT_TRUE(c.setValue(u"naziv", g.naziv)) << c.lastError().message.toStdString();
            EXPECT_TRUE(c.setValue(u"grupa", g.grupa)) << c.lastError().message.toStdString();
            // The parse result is dereferenced at once, so iznos must hold a readable number.
            EXPECT_TRUE(c.setValue(u"iznos", *Decimal::parse(g.iznos))) << c.lastError().message.toStdString();
            EXPECT_TRUE(c.setValue(u"datum", QDate(2026, 3, 1).addDays(i++)));
            EXPECT_TRUE(c.setValue(u"aktivan", g.aktivan)) << c.lastError().message.toStdString();
            EXPECT_TRUE(c.setValue(u"dalje", g.dalje)) << c.lastError().message.toStdString();
        }
        EXPECT_TRUE(c.commit()) << c.lastError().message.toStdString();
        // The appends leave the cursor on the last row; callers get it on the first.
        c.goTop();
        return c;
    }

    // n rows "R01".."Rnn", group "G" + (i-1)/perGroup, iznos i.
    Cursor& numbered(int n, int perGroup = 1000)
    {
        QList<Goods> rows;
        // The group comes from whole-number division, counted from one: n = 5 with perGroup = 2
        // gives G1, G1, G2, G2, G3. The code is padded to at least two digits, so row 7 is R07 and
        // row 100 is R100.
        for (int i = 1; i <= n; ++i)
            rows.append({QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0')), QStringLiteral("Roba %1").arg(i),
                         QStringLiteral("G%1").arg((i - 1) / perGroup + 1), QString::number(i)});
        return goods(rows);
    }

    std::shared_ptr<ReportLayout> layout(const QString& xml)
    {
        QString err;
        auto l = ReportLayout::parse(xml.toUtf8(), QString(), &err);
        // When the XML does not parse, the test fails with the parser's message and the pointer
        // returned is null.
        EXPECT_TRUE(l) << err.toStdString();
        return l;
    }

    ReportDocument paginate(const ReportLayout& l, const ReportSelection& sel = {}, const QString& alias = QStringLiteral("roba"),
                            const std::optional<QList<ReportPaginator::Column>>& columns = std::nullopt)
    {
        ReportPaginator p(l, expressions);
        // An empty list is still passed on; only nullopt leaves the paginator's columns as they
        // are.
        if (columns)
            p.setColumns(*columns);
        // A fixed date keeps a printed date the same on whatever day the tests run.
        p.setPrintDate(QDate(2026, 5, 4));
        QString err;
        auto d = p.run(session, alias, sel, &err);
        EXPECT_TRUE(d) << err.toStdString();
        return d ? *d : ReportDocument();
    }

    static QString etalonPath()
    {
        // SOURCE_DIR has to be a macro holding a string literal, since the compiler joins it to
        // the path.
        return QStringLiteral(SOURCE_DIR "/resources/reports/etalon1.xml");
    }

    // Must stay ahead of session, which the constructor builds from tdb.db().
    testsupport::TestDatabase tdb;
    DataSession session;
    FieldOnlyExpressions expressions;
};

// The texts of a page in drawing order, each as "band: text" (group bands with
// their level: "groupheader1").
inline QStringList transcript(const ReportPage& page)
{
    QStringList r;
    for (const ReportOp& op : page.ops) {
        if (op.kind != ReportOp::Kind::Text)
            continue;
        QString band = ReportBand::kindName(op.band);
        // Levels are stored from zero and shown from one, so group 0 gives "groupheader1"; a
        // negative group adds no number.
        if (op.group >= 0)
            band += QString::number(op.group + 1);
        r << band + QStringLiteral(": ") + op.text;
    }
    return r;
}

// Keeps one kind of band and drops the prefix. The group level is not looked at, so headers of
// several levels come out mixed, in drawing order.
inline QStringList texts(const ReportPage& page, ReportBand::Kind band)
{
    QStringList r;
    for (const ReportOp& op : page.ops)
        if (op.kind == ReportOp::Kind::Text && op.band == band)
            r << op.text;
    return r;
}

} // namespace reporttest

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in QString's own global
// namespace, outside reporttest.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
