#pragma once
// The pairs of the partner's party ids and our partner keys, kept in the mapping
// file "volb_imen.xml" of the working folder (its name matched ignoring case): an
// element-centric XML document in Windows-1250, one volb_imen element with pid and
// id per pair. Pairs added while a file is read are merged into the file as it is
// then, under a lock, and the file is written whole through a temporary file, so
// that workstations sharing it lose no pair; a file to which nothing was added is
// not written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace shipments {

class VolbMapping {
public:
    static constexpr int PidWidth = 35;   // a whole party id of the file
    static constexpr int IdWidth = 40;    // imenik.skr_naziv
    static inline const QString FileName = QStringLiteral("volb_imen.xml");

    struct Pair {
        QString pid;
        QString id;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    // The mapping file of the folder: the one whose name matches ignoring case, or
    // the name it is written under.
    static QString filePath(const QString& folder);

    // Reads the folder's mapping file; no file gives no pairs. False, with the file
    // and line named, for a file that does not read.
    bool load(const QString& folder, QString* error);
    // Our partner key of a party id (blanks around both ignored); blank when none.
    QString find(const QString& partyId) const;
    // Adds a pair unless the party id has one or our key is paired already (with
    // another party id); whether it was added.
    bool add(const QString& partyId, const QString& ourId);
    bool changed() const { return !added_.isEmpty(); }
    const QList<Pair>& pairs() const { return pairs_; }

    // Writes the pairs added since load into the folder's file, merged with the
    // pairs the file holds by then; nothing is written when none was added.
    bool save(const QString& folder, QString* error);

    static QByteArray toXml(const QList<Pair>& pairs, QString* error);
    static std::optional<QList<Pair>> fromXml(const QByteArray& bytes, const QString& fileName, QString* error);

private:
    static std::optional<QList<Pair>> readFile(const QString& path, QString* error);
    static bool acceptable(const QList<Pair>& pairs, const QString& pid, const QString& id);

    QList<Pair> pairs_;
    QList<Pair> added_;
};

} // namespace shipments
