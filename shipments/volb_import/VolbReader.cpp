/*
 * Turns the bytes of a fixed-position text file into shipments keyed by item number. readFile
 * loads the file and hands its bytes to readBytes, which splits them at line feeds, decodes each
 * line and lets LineReader cut the fields at the places VolbLayout gives. Records with the same
 * item number add to one item wherever they stand in the file, while the parties go to a list of
 * their own that points back to the item by index. The first bad byte or number ends the reading
 * with a result that holds only the error.
 */
#include "shipments/volb_import/VolbReader.h"

#include "framework/procs/CodePage1250.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace shipments {

using platform::Decimal;

namespace {

// Takes off U+0020 blanks only, where QString::trimmed would also take tabs and other white space;
// a tab in a number field is therefore still there to be refused. Of three blanks, a runs up to b
// = 3, the second loop does not start and the result is empty.
QString trimmed(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

// One decoded line with the file name and line number its messages need. The length of the line is
// not checked: a field past its end comes out empty and one cut by the end comes out short.
class LineReader {
public:
    LineReader(const QString& fileName, int lineNo, const QString& text)
        : file_(fileName), lineNo_(lineNo), text_(text.left(VolbLayout::LastPosition))
    {
    }

    // Layout positions count from 1 and mid counts from 0: position 4 with width 3 takes the
    // characters at indexes 3 to 5.
    QString raw(const VolbField& f) const { return text_.mid(f.position - 1, f.width); }
    QString text(const VolbField& f) const { return trimmed(raw(f)); }
    QString text(const char* record, const char* name) const
    {
        return text(VolbLayout::field(QLatin1StringView(record), QLatin1StringView(name)));
    }

    // Digits with blanks around them; the last `decimals` digits are decimals.
    bool number(const char* record, const char* name, Decimal* out, QString* error) const
    {
        const VolbField& f = VolbLayout::field(QLatin1StringView(record), QLatin1StringView(name));
        // A blank field is no error and gives a default Decimal. With f.decimals at 3, "0012345"
        // becomes the mantissa 12345 with scale 3, that is 12.345.
        const QString digits = text(f);
        // Only the outer blanks are gone by now, so a sign, a decimal point or an inner blank is
        // refused as well: "12 5" fails at its blank.
        for (QChar c : digits) {
            if (c < u'0' || c > u'9') {
                *error = QStringLiteral("Datoteka \"%1\", redak %2, polje \"%3\" (mjesta %4-%5): \"%6\" nije broj; "
                                        "polje smije sadržavati samo znamenke i razmake.")
                             .arg(file_)
                             .arg(lineNo_)
                             .arg(QString::fromUtf8(f.label))
                             .arg(f.position)
                             .arg(f.last())
                             .arg(raw(f));
                return false;
            }
        }
        *out = digits.isEmpty() ? Decimal() : Decimal::fromMantissa(digits.toLongLong(), f.decimals);
        return true;
    }

private:
    QString file_;
    int lineNo_;
    QString text_;
};

} // namespace

VolbReader::Result VolbReader::readFile(const QString& path)
{
    Result r;
    // A path that ends in a separator has no file name; the messages then show the whole path.
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    if (path.trimmed().isEmpty()) {
        r.error = QStringLiteral("Datoteka s podacima nije zadana.");
        return r;
    }
    QFile f(path);
    if (!f.exists()) {
        r.error = QStringLiteral("Datoteka \"%1\" ne postoji.").arg(path);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Datoteka \"%1\" ne može se pročitati: %2").arg(path, f.errorString());
        return r;
    }
    const QByteArray bytes = f.readAll();
    // readAll hands back what it got even when reading broke off, so the error state is asked
    // afterwards; otherwise a part of the file could pass for the whole.
    if (f.error() != QFileDevice::NoError) {
        r.error = QStringLiteral("Datoteka \"%1\" ne može se pročitati: %2").arg(path, f.errorString());
        return r;
    }
    return readBytes(bytes, name);
}

VolbReader::Result VolbReader::readBytes(const QByteArray& bytes, const QString& fileName)
{
    Result r;
    // Maps an item number to its index in r.items. An index stays right when the list grows and
    // moves its elements, which a pointer would not.
    QHash<QString, int> byKey;
    QList<QByteArray> lines = bytes.split('\n');
    // A file that ends in a line feed leaves one empty piece after the split: "a\nb\n" gives
    // three. Only that last piece is dropped, so the line numbers still match the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Builds a fresh result, so that the items and parties gathered before the error do not reach
    // the caller.
    auto fail = [&](const QString& why) {
        Result bad;
        bad.error = why;
        return bad;
    };
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Receives the place of the undecodable byte, counted from 0; the message adds 1. Lines
        // are decoded before their record type is known, so a bad byte in a record that would be
        // skipped refuses the file too.
        qsizetype bad = -1;
        const auto decoded = framework::CodePage1250::decode(raw, &bad);
        if (!decoded)
            return fail(QStringLiteral("Datoteka \"%1\", redak %2, mjesto %3: znak koji nije u kodnoj stranici "
                                       "Windows-1250.")
                            .arg(fileName)
                            .arg(n + 1)
                            .arg(bad + 1));
        const LineReader line(fileName, n + 1, *decoded);
        const QString type = line.raw(VolbLayout::field(u"", u"vrsta"));
        if (!VolbLayout::isItemRecord(type))
            continue;
        // Inner blanks go as well as outer ones, so " 12" and "12" meet in one item. Zeros count:
        // "012" is another item than "12".
        QString key = line.raw(VolbLayout::field(u"", u"stavka"));
        key.remove(u' ');
        int index = byKey.value(key, -1);
        // The first accepted record of a number creates the item, whatever its type, and so fixes
        // its place in the order.
        if (index < 0) {
            index = int(r.items.size());
            byKey.insert(key, index);
            VolbItem item;
            item.key = key;
            r.items.append(item);
        }
        // Taken anew for each line, after the append above, because an append may move the items
        // and leave an older reference dangling.
        VolbItem& item = r.items[index];
        QString error;
        if (type == u"B00") {
            const QString q = line.text("B00", "kvalifikator");
            // Other qualifiers give no party, but their item exists already.
            if (q != u"SHP" && q != u"CON")
                continue;
            VolbParty p;
            p.id = line.text("B00", "id");
            p.name = line.text("B00", "naziv");
            p.strandnum = line.text("B00", "adresa");
            p.city = line.text("B00", "mjesto");
            p.postcode = line.text("B00", "postbr");
            p.ctycode = line.text("B00", "drzava");
            r.parties.append({index, q == u"SHP", p, n + 1});
        } else if (type == u"D00") {
            // All five figures are read before one is added. The || chain stops at the first bad
            // field, so error names that one.
            Decimal packages, gross, chargeable, volume, metres;
            if (!line.number("D00", "koleta", &packages, &error) || !line.number("D00", "brutto", &gross, &error)
                || !line.number("D00", "obr_kg", &chargeable, &error) || !line.number("D00", "volumen", &volume, &error)
                || !line.number("D00", "lade_m", &metres, &error))
                return fail(error);
            item.opisrobe += line.text("D00", "opis");
            // Several D00 records of an item are summed: 5 and then 7 packages give 12. Each
            // non-blank marks text is added as a line of its own ended by a carriage return.
            item.brojkoleta += packages;
            item.brutto += gross;
            item.obr_kg += chargeable;
            item.volumen += volume;
            item.lade_m += metres;
            const QString marks = line.text("D00", "signo");
            if (!marks.isEmpty())
                item.signo += marks + u'\r';
        } else if (type == u"G00") {
            Decimal value;
            if (!line.number("G00", "vrijednost", &value, &error))
                return fail(error);
            // Value and currency are replaced, not summed, so the last G00 record of an item
            // counts and the two stay from the same record.
            item.goodsvalue = value;
            item.goodsvaluecurr = line.text("G00", "valuta");
        } else {
            // H00 carries six pairs of code and text, the other type three. A pair with a blank
            // code is left out even when it has a text; the rest become lines such as "AB:text".
            const int pairs = type == u"H00" ? 6 : 3;
            for (int i = 1; i <= pairs; ++i) {
                // Both names are kept in variables because constData points into them and must
                // stay valid during the calls below.
                const QByteArray code = "kod" + QByteArray::number(i), text = "tekst" + QByteArray::number(i);
                const QString c = line.text(type == u"H00" ? "H00" : "H10", code.constData());
                if (!c.isEmpty())
                    item.napomena += c + u':' + line.text(type == u"H00" ? "H00" : "H10", text.constData()) + u'\r';
            }
        }
    }
    // A file without a single item is an error, so an ok result holds at least one.
    if (r.items.isEmpty())
        return fail(QStringLiteral("Datoteka \"%1\" ne sadrži nijednu pošiljku (zapise B00, D00, G00, H00 ili H10).")
                        .arg(fileName));
    return r;
}

} // namespace shipments
