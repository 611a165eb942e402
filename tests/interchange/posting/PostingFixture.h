/*
 * Supplies the posting tests with schemes, invoices and the builders to make more. line(),
 * customer() and invoice() each fill one record from plain literals, and invoices() joins them
 * into six cases whose lines name the codes of schemes(), apart from "NEMA", which names no row.
 * No state is shared: each call builds new values that a test may change. Expected numbers,
 * accounts and record counts in the tests rest on these values, so a change here moves them.
 */
#pragma once
// The invoices of the golden files tests/data/interchange/*.txt, and small helpers.

#include "interchange/posting/InvoiceRecord.h"
#include "interchange/posting/PostingSchemeRow.h"
#include "interchange/posting/PostingSlots.h"

#include <QFile>
#include <QList>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace platform {
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of its
// argument: here platform for Decimal, above the global one for QString.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toString().toStdString();
}
} // namespace platform

namespace postingfixture {

using interchange::CustomerRecord;
using interchange::InvoiceLine;
using interchange::InvoiceRecord;
using interchange::PostingSchemeRow;
using platform::Decimal;

inline Decimal D(const char* text)
{
    // The text must be a valid decimal with a point, since the parse result is dereferenced
    // without a check.
    return *Decimal::parse(QString::fromLatin1(text));
}

// Fills up with blanks to imitate a fixed-width column; text longer than the width is not cut.
inline QString padded(const QString& s, int width)
{
    return s.leftJustified(width, u' ');
}

// A fixed day keeps the clock out of the expected records.
inline QDate today()
{
    return QDate(2013, 3, 15);
}

// S1: base on 750 credit, total on 120 debit. S2: base on 751, tax on 240, and the
// base slot again (an exact repeat). S3: a kind of no meaning and an account
// without kind.
inline QList<PostingSchemeRow> schemes()
{
    // Kinds, accounts and sides are parallel: the entries at one index form one slot. The blanks
    // after "S2" and the first "IZNBP" are deliberate test data, as lines name plain "S2" and must
    // still find the row.
    return {
        {QStringLiteral("S1"), {"IZNBP", "IZNUK", ""}, {"750", "120", ""}, {"P", "D", ""}},
        {QStringLiteral("S2  "), {"IZNBP ", "IZNPOR", "IZNBP"}, {"751", "240", "751"}, {"P", "P", "P"}},
        {QStringLiteral("S3"), {"XYZ", "", ""}, {"999", "998", ""}, {"D", "", ""}},
    };
}

inline interchange::PostingSlots slots()
{
    return interchange::PostingSlots(schemes());
}

// own is the scheme stored with the line, service the one its service names now. An empty
// optional, also written {}, means there is no such service, while an empty string means the
// service names no scheme. Nothing is calculated, so the caller must pass a total that equals base
// plus tax.
inline InvoiceLine line(const char* sifra, const QString& tekst, const char* base, const char* tax,
                        const char* total, int rate, const char* exemption, int position, const char* own,
                        std::optional<QString> service)
{
    InvoiceLine l;
    l.sifra = QString::fromLatin1(sifra);
    l.tekst = tekst;
    l.iznbp = D(base);
    l.iznpor = D(tax);
    l.iznos = D(total);
    l.porStopa = Decimal(rate);
    l.idPorosl = QString::fromLatin1(exemption);
    l.bookPosition = position;
    l.schKnj = QString::fromLatin1(own);
    l.serviceSchKnj = std::move(service);
    return l;
}

// Phone numbers, delivery address, bank account and pelucode stay unset; a caller that needs them
// fills them in afterwards.
inline CustomerRecord customer(const char* key, const QString& naziv, const char* porBr, const char* oib,
                               const char* country, const char* postcode, const QString& address,
                               const QString& place)
{
    CustomerRecord c;
    c.skrNaziv = padded(QString::fromLatin1(key), 40);
    c.naziv = padded(naziv, 40);
    c.porBr = padded(QString::fromLatin1(porBr), 15);
    c.oib = padded(QString::fromLatin1(oib), 11);
    c.sifDrzave = QString::fromLatin1(country);
    c.sjedpb = QString::fromLatin1(postcode);
    c.sjedadr = address;
    c.sjedmje = padded(place, 30);
    return c;
}

// Customer, lines, docTypeId and hnbRate are left to the caller. An invoice in a currency other
// than kuna needs hnbRate, or build() refuses it. Passing {} as a date gives a null QDate, which
// is written as eight blanks.
inline InvoiceRecord invoice(const char* key, const char* kind, const char* number, QDate date, QDate supply,
                             QDate due, int term, const char* nid, const char* cid, const char* customerKey,
                             const char* position, const char* costCentre)
{
    InvoiceRecord r;
    r.uqId = QString::fromLatin1(key);
    r.kind = padded(QString::fromLatin1(kind), 10);
    r.oznDok = padded(QString::fromLatin1(number), 20);
    r.datumDok = date;
    r.datumDvo = supply;
    r.datumVal = due;
    r.rokPlac = term;
    r.nidVal = QString::fromLatin1(nid);
    r.cidVal = QString::fromLatin1(cid);
    r.idKupca = padded(QString::fromLatin1(customerKey), 40);
    r.pozicija = padded(QString::fromLatin1(position), 20);
    r.costcenterId = padded(QString::fromLatin1(costCentre), 10);
    return r;
}

// Six invoices: kuna and euro (7,5 per unit), positions 0 to 5, rates 25, 13 and 0,
// every tax-number case and no customer, the numbers and positions of both rewrites,
// terms 0, 7, 12, 100, 30 and 15. Line 1 of 12-09 is stored with S1 while its service
// names S2 now.
inline QList<InvoiceRecord> invoices()
{
    const QString s1 = QStringLiteral("S1"), s2 = QStringLiteral("S2"), s3 = QStringLiteral("S3");

    // Dated on the last day of PO-T2200. The 13-character tax number gives type R2, the address
    // holds a CR LF, and the last line has no service, so its own S1 counts in both versions.
    InvoiceRecord a = invoice("0100000001", "SPEDFAKT", "ZL-0005-09", {2009, 7, 31}, {2009, 7, 31}, {2009, 8, 7},
                              7, "191", "HRK", "KUPAC1", "XY-12/3", "ZG01");
    a.customer = customer("KUPAC1", QStringLiteral("Čistoća d.o.o."), "1234567890123", "12345678903", "191",
                          "10000", QStringLiteral("Ilica 1\r\nDvorište"), QStringLiteral("Zagreb"));
    a.customer->tel1 = QStringLiteral("01 2345 678");
    a.customer->fax1 = QStringLiteral("01 2345 679");
    a.customer->zirorn = QStringLiteral("2360000-1101234567");
    a.customer->pelucode = QStringLiteral("100123");
    a.lines = {line("PRIJEVOZ", QStringLiteral("Prijevoz robe Zagreb–Split"), "100.00", "25.00", "125.00", 25, "", 0,
                    "S1", s1),
               line("CARINA", QStringLiteral("Carinsko posredovanje"), "40.00", "5.20", "45.20", 13, "", 0, "S2", s2),
               line("RUCNO", QStringLiteral("Čuvanje robe"), "10.00", "0.00", "10.00", 0, "", 0, "S1", std::nullopt)};

    // Amounts that need rounding at 7,5, such as 10,01 to 75,08 and 3,33 to 24,98. Term 12 is not
    // a known one, so the due date is used. The "NEMA" line enters the header totals but posts
    // nothing.
    InvoiceRecord b = invoice("0100000002", "SDEVFAKT", "12-09", {2009, 8, 1}, {2009, 8, 1}, {2009, 8, 13}, 12,
                              "978", "EUR", "KUPAC2", "45/09", "ST01");
    b.hnbRate = D("7.5");
    b.customer = customer("KUPAC2", QStringLiteral("Beta j.d.o.o."), "12345678", "1234567", "191", "21000",
                          QStringLiteral("Riva 2"), QStringLiteral("Split"));
    b.customer->tel1 = QStringLiteral("021 111 222");
    b.customer->tel2 = QStringLiteral("021 111 223");
    b.customer->dostadr = QStringLiteral("Poljička 5\nSplit");
    b.customer->pelucode = QStringLiteral("100456");
    b.lines = {line("SPED-INO", QStringLiteral("Špedicija"), "10.01", "0.00", "10.01", 25, "NP", 1, "S1", s2),
               line("IZVOZ", QStringLiteral("Izvozna dokumentacija"), "20.00", "0.00", "20.00", 0, "IZV", 2, "S2", s2),
               line("OSIG", QStringLiteral("Osiguranje"), "3.33", "0.83", "4.16", 25, "OST", 3, "NEMA",
                    QStringLiteral("NEMA")),
               line("TUZ-USL", QStringLiteral("Tuzemna usluga"), "1.00", "0.00", "1.00", 25, "TUZ", 4, "S2", s2),
               line("NPE-USL", QStringLiteral("Naknada"), "2.00", "0.00", "2.00", 0, "NPE", 5, "S2", s2),
               line("PRIJEVOZ", QStringLiteral("Prijevoz"), "4.00", "1.00", "5.00", 25, "XX", 0, "S1", s1)};

    // A foreign customer, whose tax number is taken over as it is with type NE, and a discount
    // line with negative amounts.
    InvoiceRecord c = invoice("0100000003", "SPEDFAKT", "12-9", {2009, 8, 1}, {2009, 8, 1}, {2009, 8, 1}, 0, "191",
                              "HRK", "KUPAC3", "12/09", "ZG01");
    c.customer = customer("KUPAC3", QStringLiteral("Gamma GmbH"), "DE123456789", "", "276", "80331",
                          QStringLiteral("Marienplatz 1"), QStringLiteral("München"));
    c.customer->tel1 = QStringLiteral("+49 89 123");
    c.customer->pelucode = QStringLiteral("200789");
    c.lines = {line("SKLAD", QStringLiteral("Skladištenje"), "0.29", "0.00", "0.29", 0, "", 0, "S1", s1),
               line("POPUST", QStringLiteral("Popust"), "-5.00", "-1.25", "-6.25", 25, "", 0, "S2", s2)};

    // The 11-character tax number fits neither R1 nor R2, and a number that starts with "-" is not
    // rewritten. From 2013 the assignment comes from the third part of the position, "EFGHI",
    // which gives "FGHI".
    InvoiceRecord d = invoice("0100000004", "AWBFAKT", "-12", {2013, 2, 5}, {2013, 2, 5}, {2013, 5, 16}, 100, "191",
                              "HRK", "KUPAC4", "AB-CD-EFGHI-13", "ZRAK");
    d.customer = customer("KUPAC4", QStringLiteral("Delta d.d."), "12345678901", "12345678901", "191", "51000",
                          QStringLiteral("Korzo 3"), QStringLiteral("Rijeka"));
    d.customer->zirorn = QStringLiteral("2500000-1100000001");
    d.lines = {line("AVIO", QStringLiteral("Avio prijevoz"), "100.00", "25.00", "125.00", 25, "", 0, "S1", s1)};

    // No tax number, a blank position, and a line under S3, whose slots post nothing.
    InvoiceRecord e = invoice("0100000005", "SPEDFAKT", "123", {2009, 7, 31}, {2009, 7, 31}, {2009, 8, 30}, 30,
                              "191", "HRK", "KUPAC5", "", "");
    e.customer = customer("KUPAC5", QStringLiteral("Ivo Ivić"), "", "98765432109", "191", "31000",
                          QStringLiteral("Kapucinska 4"), QStringLiteral("Osijek"));
    e.customer->tel1 = QStringLiteral("031 200 300");
    e.customer->pelucode = QStringLiteral("100999");
    e.lines = {line("CARINA", QStringLiteral("Carina"), "50.00", "12.50", "62.50", 25, "", 0, "S2", s2),
               line("OSTALO", QStringLiteral("Ostali troškovi"), "8.00", "2.00", "10.00", 25, "", 0, "S3", s3)};

    // The customer key is set but no customer record is attached; there are no lines, and supply
    // and due date are null.
    InvoiceRecord f = invoice("0100000006", "SPEDFAKT", "ZL-17", {2013, 1, 2}, QDate(), QDate(), 15, "191", "HRK",
                              "NEPOZNAT", "ZG-77", "");

    return {a, b, c, d, e, f};
}

// Reads the bytes without the Text flag, so line endings stay as stored. A file that cannot be
// opened gives an empty array, which shows up as a mismatch with the expected output. SOURCE_DIR
// must be a string literal, because it is joined to the path at compile time.
inline QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(SOURCE_DIR "/tests/data/interchange/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace postingfixture
