/*
 * Opens databases on SQLite or PostgreSQL with small table descriptions in JSON and checks how
 * schema, stored rows and catalogue follow when a later open brings other descriptions. A test
 * takes a config of its own, opens it in one scope after another so that each Database closes
 * before the next opens, and destroys it at the end. What passes from scope to scope is the
 * database that config names, so the blocks of a test depend on their order. Two tests need no
 * database and only check which descriptions are accepted.
 */
#include "platform/db/internal/SqlConnection.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The comment is given as an array here and as one string in V2; the array's entries are read back
// joined by CR LF.
const char* V1 = R"J({"name": "partner", "caption": "Partneri",
  "fields": [{"name": "sifra", "type": "C", "width": 10, "caption": "Šifra", "comment": ["lookup_id=\"IMENIK\"", "lcanbeempty=.F."]},
             {"name": "naziv", "type": "C", "width": 40}],
  "tags": [{"name": "sifra", "key": "sifra"}]})J";

// Against V1 this changes a caption and a comment, adds the field limit and adds a tag on a field
// that already exists, so one open has to do all of these. The default is written with a decimal
// comma.
const char* V2 = R"J({"name": "partner", "caption": "Partneri",
  "fields": [{"name": "sifra", "type": "C", "width": 10, "caption": "Šifra partnera", "comment": "lookup_id=\"IMENIK\""},
             {"name": "naziv", "type": "C", "width": 40},
             {"name": "limit", "type": "N", "width": 12, "decimals": 2, "default": "1000,50"}],
  "tags": [{"name": "sifra", "key": "sifra"}, {"name": "naziv", "key": "naziv"}]})J";

// The J delimiter is needed: the default's )" would end a plain R"( string early.
const char* Keyed = R"J({"name": "dok", "fields": [{"name": "uq_id", "type": "C", "width": 10, "default": "NEWID()"}]})J";

const char* Extra = R"J({"name": "mjesta", "fields": [{"name": "ptt", "type": "C", "width": 5}]})J";

// The process id keeps apart test programs running at once, rand() the databases of one program.
// On PostgreSQL the tag names a schema, on SQLite a file in the temporary folder. The caller
// removes either with Database::destroy.
ConnectionConfig freshConfig()
{
    ConnectionConfig cfg = ConnectionConfig::fromEnvironment(QDir::tempPath());
    QString tag = QStringLiteral("schema_%1_%2").arg(QCoreApplication::applicationPid()).arg(rand());
    if (cfg.isPostgres())
        cfg.pgSchema = tag;
    else
        cfg.sqliteFile = QDir::temp().filePath(tag + QStringLiteral(".db"));
    return cfg;
}

Catalog catalog(std::initializer_list<const char*> tables)
{
    Catalog c;
    for (const char* t : tables) {
        QString err;
        auto def = Catalog::parseTable(QByteArray(t), &err);
        // EXPECT, since ASSERT returns without a value and would not compile in a function that
        // returns a Catalog.
        EXPECT_TRUE(def) << err.toStdString();
        c.add(def);
    }
    return c;
}

TEST(Schema, NewerProgramBringsAnOlderDatabaseUpToDate)
{
    ConnectionConfig cfg = freshConfig();
    EngineError e;
    {
        auto db = Database::open(cfg, catalog({V1}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        // The table is found with the data! prefix too, and field and property names match in
        // either case.
        EXPECT_EQ(db->fieldProperty(u"data!partner", u"SIFRA", u"comment").text(), QStringLiteral("lookup_id=\"IMENIK\"\r\nlcanbeempty=.F."));
        DataSession s(*db);
        // With an empty alias the cursor is found under the table's own name.
        ASSERT_TRUE(s.use(QStringLiteral("partner"), QString()));
        Cursor& c = *s.cursor(u"partner");
        c.append();
        c.setValue(u"sifra", QStringLiteral("P1"));
        ASSERT_TRUE(c.commit());
    }
    {
        auto db = Database::open(cfg, catalog({V2, Extra}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        EXPECT_EQ(db->fieldProperty(u"partner", u"sifra", u"CAPTION").text(), QStringLiteral("Šifra partnera"));
        EXPECT_EQ(db->fieldProperty(u"partner", u"limit", u"DECIMALS").number(), Decimal(2));
        // An empty field name asks for the table's own property; an unknown field, as below, gives
        // an empty value and no error.
        EXPECT_EQ(db->fieldProperty(u"partner", u"", u"CAPTION").text(), QStringLiteral("Partneri"));
        EXPECT_TRUE(db->fieldProperty(u"partner", u"nema", u"CAPTION").isEmptyKind());
        EXPECT_TRUE(db->table(u"mjesta"));
        DataSession s(*db);
        ASSERT_TRUE(s.use(QStringLiteral("partner"), QString()));
        Cursor& c = *s.cursor(u"partner");
        ASSERT_FALSE(c.eof());
        EXPECT_EQ(c.value(u"sifra").text().trimmed(), QStringLiteral("P1")) << "the stored row survives";
        // Read before the append, which moves the cursor to the new row: the stored row gives 0,
        // the new one 1000.50 from the default "1000,50".
        EXPECT_EQ(c.value(u"limit").number(), Decimal(0)) << "a new column is filled with its empty value";
        c.append();
        EXPECT_EQ(c.value(u"limit").number(), *Decimal::parse(u"1000.50")) << "new rows take the default";
        // Only V2 has this tag, so the order works only if the tag was added to the existing
        // table.
        EXPECT_TRUE(c.setOrder(QStringLiteral("naziv")));
    }
    {
        // a changed kind is refused rather than guessed
        Catalog bad = catalog({R"J({"name": "partner", "fields": [{"name": "sifra", "type": "N", "width": 10}]})J"});
        EXPECT_FALSE(Database::open(cfg, bad, &e));
        EXPECT_TRUE(e.message.contains(u"sifra"));
    }
    Database::destroy(cfg);
}

TEST(Schema, UniqueTagRefusesASecondKeyAndCanBeAddedLater)
{
    // The two descriptions differ in the unique mark alone, so nothing else can cause the
    // migration.
    const char* plain = R"J({"name": "ugovor", "fields": [{"name": "broj", "type": "C", "width": 20},
        {"name": "naziv", "type": "C", "width": 20}], "tags": [{"name": "broj", "key": "broj"}]})J";
    const char* unique = R"J({"name": "ugovor", "fields": [{"name": "broj", "type": "C", "width": 20},
        {"name": "naziv", "type": "C", "width": 20}], "tags": [{"name": "broj", "key": "broj", "unique": true}]})J";
    // Appends one row in a session of its own and returns whether the commit took it. The error is
    // copied out on success too, and while the session that holds the cursor still lives.
    auto add = [](Database& db, const char* broj, EngineError* why) {
        DataSession s(db);
        EXPECT_TRUE(s.use(QStringLiteral("ugovor"), QString()));
        Cursor& c = *s.cursor(u"ugovor");
        c.setBufferMode(5);
        c.append();
        c.setValue(u"broj", QString::fromUtf8(broj));
        const bool ok = c.commit();
        *why = c.lastError();
        return ok;
    };
    ConnectionConfig cfg = freshConfig();
    EngineError e;
    {
        // a database of a program that knew no unique tags
        auto db = Database::open(cfg, catalog({plain}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        EXPECT_FALSE(db->table(u"ugovor")->tags[0].unique);
        // Takes the column for the mark out of the stored catalogue, so the next open meets a
        // sys_tags without it and must still store the mark.
        ASSERT_TRUE(db->shared().direct(QStringLiteral("ALTER TABLE \"sys_tags\" DROP COLUMN \"uniq\""), &e))
            << e.message.toStdString();
        EXPECT_TRUE(add(*db, "U-1", &e));
        EXPECT_TRUE(add(*db, "U-1", &e)) << "without the unique mark a key may repeat";
        // Leaves one of the two U-1 rows, as the next open makes the tag unique and equal keys
        // could not both stay.
        ASSERT_TRUE(db->shared().direct(QStringLiteral("DELETE FROM \"ugovor\" WHERE \"_rid\" > 1"), &e));
    }
    {
        auto db = Database::open(cfg, catalog({unique}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        ASSERT_TRUE(db->table(u"ugovor")->tag(u"broj"));
        EXPECT_TRUE(db->table(u"ugovor")->tag(u"broj")->unique) << "the mark is kept in the catalogue";
        EXPECT_FALSE(add(*db, "U-1", &e)) << "the stored key";

        EXPECT_EQ(e.code, EngineError::Code::Duplicate) << e.message.toStdString();
        EXPECT_FALSE(add(*db, "U-1   ", &e)) << "trailing blanks make no other key";
        EXPECT_EQ(e.code, EngineError::Code::Duplicate);
        EXPECT_TRUE(add(*db, "U-2", &e)) << e.message.toStdString();
        DataSession s(*db);
        ASSERT_TRUE(s.use(QStringLiteral("ugovor"), QString()));
        // U-1 from before and U-2: the two refused rows left nothing behind.
        EXPECT_EQ(s.cursor(u"ugovor")->count(), 2);
    }
    {
        // reopened by the same program: nothing to migrate, the mark read back
        auto db = Database::open(cfg, catalog({unique}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        EXPECT_TRUE(db->table(u"ugovor")->tag(u"broj")->unique);
    }
    {
        // the tag made plain again lets keys repeat
        auto db = Database::open(cfg, catalog({plain}), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        // U-2 is already stored, so this commit succeeds only if uniqueness was really lifted.
        EXPECT_TRUE(add(*db, "U-2", &e)) << e.message.toStdString();
    }
    Database::destroy(cfg);
}

TEST(Schema, AnUpToDateDatabaseOpensWithoutItsTableFiles)
{
    ConnectionConfig cfg = freshConfig();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Truncate lets V2 replace V1 whole under the same name, and the file is closed on return,
    // before openFolder reads it.
    auto write = [&](const char* name, const char* json) {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    };
    write("partner.json", V1);
    EngineError e;
    {
        auto db = Database::openFolder(cfg, folder.path(), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        EXPECT_EQ(db->fieldProperty(u"partner", u"sifra", u"CAPTION").text(), QStringLiteral("Šifra"));
    }
    {
        // the same files: the stored catalogue, not one statement of schema (the
        // connection's settings, three looks at the schema's state, three reads of
        // the catalogue)
        auto db = Database::openFolder(cfg, folder.path(), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        // A ceiling, not an exact count: the six looks and reads leave four statements for the
        // connection's settings.
        EXPECT_LE(db->shared().statementsRun(), 10u);
        EXPECT_TRUE(db->table(u"partner"));
    }
    write("partner.json", V2);
    write("mjesta.json", Extra);
    {
        // changed files bring the database up to date
        auto db = Database::openFolder(cfg, folder.path(), &e);
        ASSERT_TRUE(db) << e.message.toStdString();
        EXPECT_EQ(db->fieldProperty(u"partner", u"sifra", u"CAPTION").text(), QStringLiteral("Šifra partnera"));
        EXPECT_TRUE(db->table(u"mjesta"));
    }
    // One unreadable file stops the open even though the database itself is up to date, and the
    // message names that file.
    write("mjesta.json", "not json");
    EXPECT_FALSE(Database::openFolder(cfg, folder.path(), &e));
    EXPECT_EQ(e.code, EngineError::Code::BadValue);
    EXPECT_TRUE(e.message.contains(u"mjesta.json")) << e.message.toStdString();
    Database::destroy(cfg);
}

TEST(Schema, BadTableDescriptionsAreRefused)
{
    // In order: no JSON, a blank in a name, no fields, an unknown type, too wide a number, names
    // differing only in case, and a tag on a field that is not there.
    const char* bad[] = {
        "not json",
        R"({"name": "x y", "fields": [{"name": "a", "type": "C"}]})",
        R"({"name": "t", "fields": []})",
        R"({"name": "t", "fields": [{"name": "a", "type": "Q"}]})",
        R"({"name": "t", "fields": [{"name": "a", "type": "N", "width": 30}]})",
        R"({"name": "t", "fields": [{"name": "a", "type": "C"}, {"name": "A", "type": "C"}]})",
        R"({"name": "t", "fields": [{"name": "a", "type": "C"}], "tags": [{"name": "k", "key": "b"}]})",
    };
    for (const char* b : bad) {
        // Fresh for each case, so a reason left by one cannot pass for the next.
        QString err;
        EXPECT_FALSE(Catalog::parseTable(QByteArray(b), &err)) << b;
        EXPECT_FALSE(err.isEmpty()) << b;
    }
}

TEST(Schema, ProgramSchemaLoads)
{
    QString err;
    // The :/ path reads from the Qt resources built into the program, not from the disk.
    Catalog c = Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    for (const char* t : {"lookup", "looktmpl", "settings", "scripts", "obrasci", "obl_obr", "prn_path"})
        EXPECT_TRUE(c.table(QString::fromLatin1(t))) << t;
}

} // namespace

TEST(Schema, EveryNewDatabaseTakesAnIdOfItsOwnThatItsKeysBegin)
{
    const ConnectionConfig cfgA = freshConfig(), cfgB = freshConfig();
    EngineError e;
    QString idA;
    {
        auto a = Database::open(cfgA, catalog({V1, Keyed}), &e);
        ASSERT_TRUE(a) << e.message.toStdString();
        // Same descriptions, both open at once: an id derived from the schema would come out
        // equal.
        auto b = Database::open(cfgB, catalog({V1, Keyed}), &e);
        ASSERT_TRUE(b) << e.message.toStdString();
        idA = a->dbcId();
        static const QRegularExpression base36(QStringLiteral("^[0-9A-Z]{4}$"));
        EXPECT_TRUE(base36.match(idA).hasMatch()) << idA.toStdString();
        EXPECT_TRUE(base36.match(b->dbcId()).hasMatch()) << b->dbcId().toStdString();
        EXPECT_NE(idA, b->dbcId());
        for (Database* db : {a.get(), b.get()}) {
            DataSession s(*db);
            ASSERT_TRUE(s.use(QStringLiteral("dok"), QStringLiteral("d")));
            Cursor& c = *s.cursor(u"d");
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(c.append());
                // Read before the commit, so the key must be filled in by the append itself.
                EXPECT_TRUE(c.value(u"uq_id").text().startsWith(db->dbcId())) << c.value(u"uq_id").text().toStdString();
            }
            ASSERT_TRUE(c.commit());
        }
    }
    // opened again, and brought up to a newer schema, a database keeps its id
    auto again = Database::open(cfgA, catalog({V2, Keyed, Extra}), &e);
    ASSERT_TRUE(again) << e.message.toStdString();
    EXPECT_EQ(again->dbcId(), idA);
    // Closed by hand, as no inner scope ends its life before the destroy.
    again.reset();
    Database::destroy(cfgA);
    Database::destroy(cfgB);
}
