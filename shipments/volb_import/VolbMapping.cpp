/*
 * Keeps the pairs of party id and our key in memory and in a small XML file in code page
 * Windows-1250. load replaces the pairs in memory, find and add work on them alone, and add also
 * notes each new pair in added_. save does not write the memory out: it reads the file again under
 * a lock and adds only the noted pairs, so pairs that another workstation saved in the meantime
 * are kept. In any list that add or save extends, a new pair may repeat neither a party id nor a
 * key.
 */
#include "shipments/volb_import/VolbMapping.h"

#include "framework/procs/CodePage1250.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace shipments {

namespace {

const QString Root = QStringLiteral("volb_imen_data");
const QString Row = QStringLiteral("volb_imen");
constexpr int LockWaitMs = 10000;

QString rtrim(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

QString escaped(const QString& s)
{
    QString r;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        default: r += c;
        }
    }
    return r;
}

bool hasControl(const QString& s)
{
    // XML 1.0 forbids most characters below 0x20; one of them in a stored key would make the whole
    // file unreadable at the next load.
    for (QChar c : s)
        if (c.unicode() < 0x20)
            return true;
    return false;
}

} // namespace

QString VolbMapping::filePath(const QString& folder)
{
    const QDir dir(folder);
    // On a file system that tells case apart, a file named in other letters is found here;
    // otherwise save would start a second one beside it.
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(FileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(FileName);
}

QByteArray VolbMapping::toXml(const QList<Pair>& pairs, QString* error)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>\r\n<%1>\r\n").arg(Root);
    // The three texts go into one arg call, which replaces them in a single pass: a "%2" inside a
    // party id stays as it is.
    for (const Pair& p : pairs)
        x += QStringLiteral("\t<%1>\r\n\t\t<pid>%2</pid>\r\n\t\t<id>%3</id>\r\n\t</%1>\r\n")
                 .arg(Row, escaped(rtrim(p.pid)), escaped(rtrim(p.id)));
    x += QStringLiteral("</%1>\r\n").arg(Root);
    // One character outside the code page fails the whole text, and the empty result tells save
    // so; a good result is never empty, as even no pairs give the declaration and the root.
    qsizetype bad = -1;
    auto bytes = framework::CodePage1250::encode(x, &bad);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("Znak \"%1\" ne može se zapisati u kodnoj stranici Windows-1250.").arg(x.at(bad));
        return QByteArray();
    }
    return *bytes;
}

std::optional<QList<VolbMapping::Pair>> VolbMapping::fromXml(const QByteArray& bytes, const QString& fileName,
                                                            QString* error)
{
    qsizetype bad = -1;
    auto text = framework::CodePage1250::decode(bytes, &bad);
    if (!text) {
        if (error)
            *error = QStringLiteral("Datoteka \"%1\", bajt %2: znak koji nije u kodnoj stranici Windows-1250.")
                         .arg(fileName)
                         .arg(bad + 1);
        return std::nullopt;
    }
    // the text is decoded already: the declaration's encoding must not be applied again
    QString body = *text;
    // The declaration is replaced by as many line breaks as it contained, so that the line number
    // in the error message below still matches the file.
    if (body.startsWith(QStringLiteral("<?xml"))) {
        const qsizetype end = body.indexOf(QStringLiteral("?>"));
        if (end > 0)
            body = QString(body.left(end + 2).count(u'\n'), u'\n') + body.mid(end + 2);
    }
    QList<Pair> pairs;
    QXmlStreamReader xml(body);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            // Unknown elements are skipped, here and among the children of a row, so additions to
            // the format do not stop the reading.
            if (xml.name() != Row) {
                xml.skipCurrentElement();
                continue;
            }
            Pair p;
            while (xml.readNextStartElement()) {
                const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                // After readElementText the reader stands on the end tag, whose name is still that
                // of the element just read.
                if (xml.name() == u"pid")
                    p.pid = value.left(PidWidth);
                else if (xml.name() == u"id")
                    p.id = value.left(IdWidth);
            }
            pairs.append(p);
        }
    }
    // The loops above also end on a parse error, so pairs read up to there are dropped and not
    // taken for the whole file.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("Datoteka \"%1\", redak %2: %3").arg(fileName).arg(xml.lineNumber()).arg(xml.errorString());
        return std::nullopt;
    }
    return pairs;
}

std::optional<QList<VolbMapping::Pair>> VolbMapping::readFile(const QString& path, QString* error)
{
    QFile f(path);
    // A file not there yet is an empty mapping, not an error: the first save creates it.
    if (!f.exists())
        return QList<Pair>();
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Datoteka \"%1\" ne može se pročitati: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    return fromXml(f.readAll(), path, error);
}

bool VolbMapping::load(const QString& folder, QString* error)
{
    // On failure the pairs in memory stay as they were.
    auto pairs = readFile(filePath(folder), error);
    if (!pairs)
        return false;
    pairs_ = *pairs;
    added_.clear();
    return true;
}

QString VolbMapping::find(const QString& partyId) const
{
    const QString id = partyId.trimmed();
    if (id.isEmpty())
        return QString();
    for (const Pair& p : pairs_)
        if (p.pid.trimmed() == id)
            return p.id.trimmed();
    return QString();
}

bool VolbMapping::acceptable(const QList<Pair>& pairs, const QString& pid, const QString& id)
{
    // Keeps the mapping one to one. With (A1, 100) stored, (A1, 200) and (B2, 100) are refused and
    // (B2, 200) is accepted. Only the stored side is trimmed here, so pid and id must come
    // trimmed.
    for (const Pair& p : pairs)
        if (p.pid.trimmed() == pid || p.id.trimmed() == id)
            return false;
    return true;
}

bool VolbMapping::add(const QString& partyId, const QString& ourId)
{
    // Cut to the widths that fromXml applies as well, so a pair compares the same after it has
    // been saved and loaded.
    const QString pid = partyId.trimmed().left(PidWidth), id = ourId.trimmed().left(IdWidth);
    if (pid.isEmpty() || id.isEmpty() || hasControl(pid) || hasControl(id) || !acceptable(pairs_, pid, id))
        return false;
    pairs_.append({pid, id});
    added_.append({pid, id});
    return true;
}

bool VolbMapping::save(const QString& folder, QString* error)
{
    if (added_.isEmpty())
        return true;
    // Held until the function returns, so that no other save can write between the reading and the
    // writing below.
    QLockFile lock(QDir(folder).filePath(FileName + QStringLiteral(".lock")));
    if (!lock.tryLock(LockWaitMs)) {
        if (error)
            *error = QStringLiteral("Datoteka \"%1\" zauzeta je na drugom mjestu; novi parovi šifara nisu spremljeni.")
                         .arg(filePath(folder));
        return false;
    }
    const QString path = filePath(folder);
    auto stored = readFile(path, error);
    if (!stored)
        return false;
    // The file wins: a noted pair that now clashes with a stored one is dropped without a message.
    QList<Pair> merged = *stored;
    bool any = false;
    for (const Pair& p : added_) {
        if (acceptable(merged, p.pid, p.id)) {
            merged.append(p);
            any = true;
        }
    }
    if (any) {
        const QByteArray bytes = toXml(merged, error);
        if (bytes.isEmpty())
            return false;
        // QSaveFile writes to a temporary file and replaces the old one only in commit, so a
        // failed write leaves the stored mapping whole.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            if (error)
                *error = QStringLiteral("Datoteka \"%1\" ne može se zapisati: %2").arg(path, out.errorString());
            return false;
        }
    }
    // Reached also when nothing had to be written. The failing returns above leave added_ filled,
    // so a later save tries the same pairs again.
    pairs_ = merged;
    added_.clear();
    return true;
}

} // namespace shipments
