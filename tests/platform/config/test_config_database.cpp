// What only the persistent store does: snapshots, swaps, transactions, the
// file it lives in, and other processes on the same file.
#include "ConfigStoreTest.h"

#include "platform/config/AppSettings.h"
#include "platform/config/ConfigDatabase.h"
#include "platform/config/ConfigJson.h"
#include "platform/config/ConfigNode.h"
#include "platform/config/FreeConfigTree.h"
#include "platform/config/StoreUri.h"

#include <kivo/runtime.h>
#include <support/ChildProcess.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs body in a child that cannot write what the test made read-only: as
// root it first drops to an unprivileged user (exit code 10 when it cannot).
int exitCodeUnprivileged(const std::function<int()> &body)
{
    return exitCode(spawn([&] {
        if (geteuid() == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                return 10;
        }
        return body();
    }));
}

int userVersion(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr);
    const int version = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return version;
}

// A copy of the store of the earlier format kept in the test data, and the
// content that format's code exported from it.
QString earlierStoreCopy(const QString &file)
{
    QFile::copy(QStringLiteral(KIVO_TEST_DATA_DIR "/store_v1.db"), file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

QJsonObject earlierStoreContent()
{
    QFile json(QStringLiteral(KIVO_TEST_DATA_DIR "/store_v1.json"));
    json.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(json.readAll()).object();
}

QByteArray fileHash(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

FreeConfigTree namedTree(const QString &name, const QString &value, int keys)
{
    FreeConfigTree tree;
    tree.RenameRoot(QString(), name);
    for (int i = 0; i < keys; ++i)
        tree.WriteString(QStringLiteral("k%1\\v").arg(i), value);
    return tree;
}

class ConfigDatabaseTest : public ::testing::Test, protected TempStoreFile
{
};

enum class Backend { Sqlite, Postgres };

// The tests of what every persistent store does, whatever its backend:
// store names a SQLite file or a schema of its own on the test server.
class StoreTest : public ::testing::TestWithParam<Backend>, protected TempStoreFile
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres) {
            KIVO_REQUIRE_PG_SERVER();
            store = TempPgStore().uri;
        }
    }

    QString store = file;
};

} // namespace

// A tree reads back as written whatever order its paths sort in (around the
// separator, upper case, beyond ASCII, a level wide enough to be indexed), as
// a snapshot named as the key is written, without a same-prefixed sibling.
TEST_P(StoreTest, LoadTreeRebuildsEveryLevel)
{
    FreeConfigTree tree;
    tree.RenameRoot(QString(), QStringLiteral("Root"));
    tree.WriteLong(QString(), 5);
    for (const char *path : {"z\\v", "a_b\\v", "a\\c\\v", "a-b\\v", "a b\\v", "Up\\Down\\v",
                             "Größe\\Höhe €😀\\v", "a\\c\\Deep\\er\\v"})
        tree.WriteString(QString::fromUtf8(path), QString::fromUtf8(path));
    for (int i = 40; i > 0; --i)
        tree.WriteLong(QStringLiteral("wide\\Item%1\\v").arg(i), i);
    ConfigDatabase db(store);
    db.AttachTree(QStringLiteral("store\\trees"), tree);
    db.WriteString(QStringLiteral("store\\trees-other\\Root\\z\\v"), QStringLiteral("not ours"));

    const std::shared_ptr<FreeConfigTree> loaded =
        db.LoadTree(QStringLiteral("STORE\\trees\\root"));
    ASSERT_TRUE(loaded);
    // A write after the load must not reach the snapshot.
    db.WriteString(QStringLiteral("store\\trees\\Root\\z\\v"), QStringLiteral("changed"));
    EXPECT_EQ(ConfigJson::toJson(*loaded), ConfigJson::toJson(tree));
    EXPECT_EQ(db.LoadTree(QStringLiteral("store\\missing")), nullptr);

    tree.WriteString(QStringLiteral("z\\v"), QStringLiteral("changed"));
    const std::shared_ptr<FreeConfigTree> all = db.LoadTree(QString());
    const ConfigTreePtr inAll = all->OpenSubTree(QStringLiteral("store\\trees\\root"));
    ASSERT_TRUE(inAll);
    EXPECT_EQ(ConfigJson::toJson(*inAll), ConfigJson::toJson(tree));
}

// A save replaces the stored layout in its place in one step; a tree the
// store refuses part-way leaves the old layout whole.
TEST_P(StoreTest, SwapTreeReplacesTheOldSubtreeInPlace)
{
    ConfigDatabase db(store);
    const QString parent = QStringLiteral("app\\appearance");
    db.WriteLong(parent + QStringLiteral("\\first"), 1);
    db.AttachTree(parent, namedTree(QStringLiteral("default_layout"), QStringLiteral("old"), 3));
    db.WriteLong(parent + QStringLiteral("\\last"), 1);

    ConfigTreePtr stored = db.OpenSubTree(parent + QStringLiteral("\\default_layout"));
    stored->RenameRoot(QStringLiteral("default_layout"), QStringLiteral("form_layout"));
    db.SwapTree(namedTree(QStringLiteral("form_layout"), QStringLiteral("new"), 2), *stored,
                parent);
    EXPECT_EQ(db.ChildNames(parent).names(),
              QStringList({QStringLiteral("first"), QStringLiteral("form_layout"),
                           QStringLiteral("last")}));
    EXPECT_EQ(db.ReadString(parent + QStringLiteral("\\form_layout\\k1\\v")),
              QStringLiteral("new"));
    EXPECT_FALSE(db.KeyExists(parent + QStringLiteral("\\form_layout\\k2")));

    FreeConfigTree broken = namedTree(QStringLiteral("form_layout"), QStringLiteral("b"), 1);
    broken.rootNode().addChild(QStringLiteral("bad\\name"));
    const ConfigTreePtr saved = db.OpenSubTree(parent + QStringLiteral("\\form_layout"));
    EXPECT_EQ(errorNumber([&] { db.SwapTree(broken, *saved, parent); }), Err::InvalidPath);
    EXPECT_EQ(db.ReadString(parent + QStringLiteral("\\form_layout\\k1\\v")),
              QStringLiteral("new"));
    EXPECT_EQ(db.ChildCount(parent), 3);
}

// A caller's transaction makes several writes one change; an inner scope
// that is not committed undoes only its own writes.
TEST_P(StoreTest, TransactionsCommitRollBackAndNest)
{
    ConfigDatabase db(store);
    {
        ConfigTransaction outer = db.transaction();
        db.WriteLong(QStringLiteral("a"), 1);
        {
            ConfigTransaction inner = db.transaction();
            db.WriteLong(QStringLiteral("b"), 2);
        }
        {
            ConfigTransaction inner = db.transaction();
            db.WriteLong(QStringLiteral("c"), 3);
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db.ReadLong(QStringLiteral("a")), 1);
    EXPECT_FALSE(db.KeyExists(QStringLiteral("b")));
    EXPECT_EQ(db.ReadLong(QStringLiteral("c")), 3);
    {
        ConfigTransaction dropped = db.transaction();
        db.DeleteKey(QString());
        EXPECT_EQ(db.ChildCount(QString()), 0);
    }
    EXPECT_EQ(db.ChildCount(QString()), 2);
}

// The host's platform value wins over the environment; nothing set is "".
TEST_F(ConfigDatabaseTest, GlobalValueAndDefaultFile)
{
    const auto setPlatform = [](const char16_t *name, const char16_t *value) {
        SetPlatformValue(reinterpret_cast<const OLECHAR *>(name),
                         reinterpret_cast<const OLECHAR *>(value));
    };
    qputenv("KIVO_CURR_USER", "env-user");
    EXPECT_EQ(ConfigDatabase::GlobalValue(QStringLiteral("CurrUser")), QStringLiteral("env-user"));
    setPlatform(u"CurrUser", u"host-user");
    EXPECT_EQ(ConfigDatabase::GlobalValue(QStringLiteral("CurrUser")), QStringLiteral("host-user"));
    setPlatform(u"CurrUser", nullptr);
    qunsetenv("KIVO_CURR_USER");
    EXPECT_EQ(ConfigDatabase::GlobalValue(QStringLiteral("Unknown")), QString());

    qunsetenv("KIVO_STORE");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(ConfigDatabase::defaultFile(), dir.path() + QStringLiteral("/kivo/config.db"));
    qputenv("KIVO_STORE", file.toUtf8());
    EXPECT_EQ(ConfigDatabase().file(), file);
    setPlatform(u"ConfigStoreFile", reinterpret_cast<const char16_t *>(
                                        (dir.path() + QStringLiteral("/host.db")).utf16()));
    EXPECT_EQ(ConfigDatabase::defaultFile(), dir.path() + QStringLiteral("/host.db"));
    setPlatform(u"ConfigStoreFile", nullptr);
    qunsetenv("KIVO_STORE");
}

// A file that is not a store is refused and left exactly as it was: neither
// a text file nor another application's SQLite database may be converted.
TEST_F(ConfigDatabaseTest, RefusesFilesThatAreNotStores)
{
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
    }
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    sqlite3 *db = nullptr;
    sqlite3_open(foreign.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const QString &path : {text, foreign}) {
        const QByteArray before = fileHash(path);
        EXPECT_EQ(errorNumber([&] { ConfigDatabase{path}; }), Err::NotAStore) << path.toStdString();
        EXPECT_EQ(fileHash(path), before);
    }
    EXPECT_EQ(errorNumber([&] { ConfigDatabase{dir.path()}; }), Err::StoreOpen);
    const QString nested = dir.filePath(QStringLiteral("new/folders/store.db"));
    ConfigDatabase(nested).WriteLong(QStringLiteral("k"), 1);
    EXPECT_EQ(ConfigDatabase(nested).ReadLong(QStringLiteral("k")), 1);
}

// A store the user may not write still reads; writes fail with
// StoreReadOnly and change nothing. Guards against a writable file in a
// folder the user may not write failing even to read ("attempt to write a
// readonly database"). Root may write any file, so as root the check runs
// in a child that has dropped to an unprivileged user.
TEST_F(ConfigDatabaseTest, ReadOnlyStoreReadsButRefusesWrites)
{
    const QString folder = dir.filePath(QStringLiteral("ro"));
    const QString roFile = folder + QStringLiteral("/store.db");
    ConfigDatabase(roFile).WriteString(QStringLiteral("a\\b"), QStringLiteral("kept"));
    ::chmod(dir.path().toUtf8().constData(), 0755);
    for (const mode_t fileMode : {0444, 0666}) {
        ::chmod(roFile.toUtf8().constData(), fileMode);
        ::chmod(folder.toUtf8().constData(), 0555);
        const int code = exitCodeUnprivileged([&] {
            ConfigDatabase db(roFile);
            if (db.ReadString(QStringLiteral("a\\b")) != QStringLiteral("kept"))
                return 11;
            if (errorNumber([&] { db.WriteString(QStringLiteral("a\\b"), QStringLiteral("x")); }) !=
                Err::StoreReadOnly)
                return 12;
            if (errorNumber([&] { db.DeleteKey(QStringLiteral("a")); }) != Err::StoreReadOnly)
                return 13;
            return 0;
        });
        ::chmod(folder.toUtf8().constData(), 0755);
        EXPECT_EQ(code, 0)
            << "file mode " << std::oct << fileMode
            << ": 10 cannot drop privileges, 11 read failed, 12/13 write not refused";
    }
    EXPECT_EQ(ConfigDatabase(roFile).ReadString(QStringLiteral("a\\b")), QStringLiteral("kept"));
}

// Guards against a read creating what it reads: a missing store (and its
// folder) or an empty file given a schema before the answer. Reads find
// nothing until a write, here or in another process, creates the store.
TEST_F(ConfigDatabaseTest, ReadingNeverWrites)
{
    const QString folder = dir.filePath(QStringLiteral("new"));
    const QString missing = folder + QStringLiteral("/store.db");
    ConfigDatabase reader(missing);
    EXPECT_EQ(reader.ReadString(QStringLiteral("a\\b")), QString());
    EXPECT_FALSE(reader.KeyExists(QStringLiteral("a")));
    EXPECT_EQ(reader.ChildCount(QString()), 0);
    EXPECT_EQ(reader.LoadTree(QString())->ChildCount(QString()), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(exitCode(spawn([&] {
                  ConfigDatabase(missing).WriteLong(QStringLiteral("a\\b"), 7);
                  return 0;
              })),
              0);
    EXPECT_EQ(reader.ReadLong(QStringLiteral("a\\b")), 7);

    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    ConfigDatabase db(empty);
    EXPECT_EQ(db.ReadString(QStringLiteral("a")), QString());
    EXPECT_EQ(db.LoadTree(QStringLiteral("a")), nullptr);
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    db.WriteString(QStringLiteral("a"), QStringLiteral("written"));
    EXPECT_EQ(ConfigDatabase(empty).ReadString(QStringLiteral("a")), QStringLiteral("written"));
}

// A store of the earlier format is upgraded by the first process that may
// write it, keeping every key, value, type and order, and is then written
// like any other; guards against parent ids handed out twice after the
// upgrade and against a second upgrade.
TEST_F(ConfigDatabaseTest, UpgradesTheEarlierFormatOnce)
{
    earlierStoreCopy(file);
    {
        ConfigDatabase db(file);
        EXPECT_EQ(ConfigJson::toObject(*db.LoadTree(QString())), earlierStoreContent());
        db.WriteLong(QStringLiteral("Order\\d"), 4);
        db.WriteString(QStringLiteral("Alpha\\Fresh\\Deeper"), QStringLiteral("new"));
        db.WriteString(QStringLiteral("Deep\\L1\\New"), QStringLiteral("new"));
        db.OpenSubTree(QStringLiteral("Old"))
            ->RenameRoot(QStringLiteral("old"), QStringLiteral("Older"));
    }
    EXPECT_EQ(userVersion(file), 2);
    ConfigDatabase db(file);
    EXPECT_EQ(db.ChildNames(QStringLiteral("order")).names(),
              QStringList({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"),
                           QStringLiteral("d")}));
    EXPECT_EQ(db.ReadString(QStringLiteral("alpha\\fresh\\deeper")), QStringLiteral("new"));
    EXPECT_EQ(db.ReadString(QStringLiteral("deep\\l1\\new")), QStringLiteral("new"));
    EXPECT_EQ(db.ReadLong(QStringLiteral("Older\\renamed key\\Y\\z")), 2);
    EXPECT_EQ(db.ReadString(QStringLiteral("deep\\l1\\l2\\l3\\l4\\l5\\leaf")),
              QStringLiteral("deep"));
}

// A process that may only read a store of the earlier format says that it
// needs the upgrade, naming the file, and leaves it as it is.
TEST_F(ConfigDatabaseTest, ReadOnlyOpenOfTheEarlierFormatAsksForTheUpgrade)
{
    earlierStoreCopy(file);
    ::chmod(file.toUtf8().constData(), 0444);
    ::chmod(dir.path().toUtf8().constData(), 0755);
    const QByteArray before = fileHash(file);
    const int code = exitCodeUnprivileged([&] {
        try {
            ConfigDatabase db(file);
        } catch (const Err &e) {
            return e.number() == Err::StoreReadOnly && e.description().contains(file) &&
                           e.description().contains(QStringLiteral("upgrade"))
                       ? 0
                       : 11;
        }
        return 12;
    });
    EXPECT_EQ(code, 0) << "10: cannot drop privileges, 11: other error, 12: opened";
    EXPECT_EQ(fileHash(file), before);
    EXPECT_EQ(userVersion(file), 1);
}

// Guards against an upgrade cut short leaving a store that is neither
// format: the child is killed in the middle of the upgrade (once it has
// changed rows inside the upgrade's transaction), and the next open
// upgrades the old file whole.
TEST_F(ConfigDatabaseTest, KilledUpgradeLeavesTheOldFileUsable)
{
    earlierStoreCopy(file);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    static int signalFd = -1;
    signalFd = pipeFds[1];
    const pid_t pid = spawn([&] {
        // Every connection the child opens stops, once it has changed rows
        // inside a transaction, and says so.
        sqlite3_auto_extension(
            reinterpret_cast<void (*)()>(+[](sqlite3 *db, const char **, const void *) {
                sqlite3_progress_handler(
                    db, 10,
                    [](void *handle) {
                        auto *connection = static_cast<sqlite3 *>(handle);
                        if (!sqlite3_get_autocommit(connection) &&
                            sqlite3_total_changes(connection) > 0) {
                            write(signalFd, "x", 1);
                            for (;;)
                                pause();
                        }
                        return 0;
                    },
                    db);
                return SQLITE_OK;
            }));
        ConfigDatabase db(file);
        return 0;
    });
    // With the write end closed here, a child that ends without stopping
    // ends the read too.
    close(pipeFds[1]);
    char byte = 0;
    EXPECT_EQ(read(pipeFds[0], &byte, 1), 1) << "the child opened the store without an upgrade";
    kill(pid, SIGKILL);
    EXPECT_EQ(exitCode(pid), 128 + SIGKILL);
    close(pipeFds[0]);

    EXPECT_EQ(userVersion(file), 1);
    EXPECT_EQ(ConfigJson::toObject(*ConfigDatabase(file).LoadTree(QString())),
              earlierStoreContent());
    EXPECT_EQ(userVersion(file), 2);
}

// Guards against a swap cut short by a killed writer leaving a mix of the old
// tree and the new one, and against a completed swap being lost: the child
// swaps generation after generation and is killed after the first completes.
TEST_P(StoreTest, KilledWriterLeavesOldOrNewNeverAMix)
{
    ConfigDatabase(store).AttachTree(
        QString(), namedTree(QStringLiteral("layout"), QStringLiteral("0"), 2000));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = spawn([&] {
        close(pipeFds[0]);
        ConfigDatabase child(store);
        for (int generation = 1;; ++generation) {
            child.SwapTree(namedTree(QStringLiteral("layout"), QString::number(generation), 2000),
                           *child.OpenSubTree(QStringLiteral("layout")), QString());
            write(pipeFds[1], "x", 1);
        }
        return 0;
    });
    char byte = 0;
    EXPECT_EQ(read(pipeFds[0], &byte, 1), 1);
    kill(pid, SIGKILL);
    exitCode(pid);
    close(pipeFds[0]);
    close(pipeFds[1]);

    std::shared_ptr<FreeConfigTree> layout =
        ConfigDatabase(store).LoadTree(QStringLiteral("layout"));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->ChildCount(QString()), 2000);
    const QString value = layout->ReadString(QStringLiteral("k0\\v"));
    EXPECT_GE(value.toInt(), 1) << "the first completed swap is lost";
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(layout->ReadString(QStringLiteral("k%1\\v").arg(i)), value) << i;
}

// Two processes writing one store at once both succeed: the one that finds
// the store busy waits instead of failing.
TEST_P(StoreTest, TwoProcessesWriteSideBySide)
{
    ConfigDatabase(store).WriteLong(QStringLiteral("start"), 1);
    constexpr int Writes = 150;
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process)
        children.push_back(spawn([&, process] {
            ConfigDatabase child(store);
            for (int i = 0; i < Writes; ++i) {
                child.WriteLong(QStringLiteral("p%1\\k%2").arg(process).arg(i), i);
                ConfigTransaction pair = child.transaction();
                child.WriteLong(QStringLiteral("both\\p%1").arg(process), i);
                child.WriteLong(QStringLiteral("both\\count"),
                                child.ReadLongOr(QStringLiteral("both\\count"), 0) + 1);
                pair.commit();
            }
            return 0;
        }));
    for (pid_t pid : children)
        EXPECT_EQ(exitCode(pid), 0);
    ConfigDatabase db(store);
    EXPECT_EQ(db.ChildCount(QStringLiteral("p0")), Writes);
    EXPECT_EQ(db.ChildCount(QStringLiteral("p1")), Writes);
    // Read-modify-write inside a write transaction loses no increment.
    EXPECT_EQ(db.ReadLong(QStringLiteral("both\\count")), 2 * Writes);
}

class PgStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { KIVO_REQUIRE_PG_SERVER(); }

    // Whether the test database has a schema of that name.
    static bool hasSchema(const QString &schema)
    {
        // Divides by zero, failing the statement, when there is none.
        return pgServer().runSql(
            QStringLiteral("SELECT 1 / count(*) FROM pg_namespace WHERE nspname = '%1'")
                .arg(schema),
            QStringLiteral("kivo"));
    }
};

// Guards against a read creating the store's schema, a database of another
// application being taken (and written) as a store, and a store of another
// format version being read as this one.
TEST_F(PgStoreTest, CreatesItsSchemaOnWriteAndRefusesOthers)
{
    const TempPgStore site;
    {
        ConfigDatabase db(site.uri);
        EXPECT_EQ(db.ReadString(QStringLiteral("a")), QString());
        EXPECT_EQ(db.LoadTree(QStringLiteral("a")), nullptr);
        EXPECT_FALSE(db.hasStore());
        EXPECT_FALSE(hasSchema(site.schema));
        db.WriteLong(QStringLiteral("a"), 1);
        EXPECT_TRUE(db.hasStore());
        EXPECT_TRUE(hasSchema(site.schema));
    }
    ASSERT_TRUE(pgServer().runSql(
        QStringLiteral("UPDATE %1.store_identity SET version = 3").arg(site.schema),
        QStringLiteral("kivo")));
    EXPECT_EQ(errorNumber([&] { ConfigDatabase{site.uri}; }), Err::NotAStore);

    const TempPgStore foreign;
    ASSERT_TRUE(pgServer().runSql(
        QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.t (x integer)").arg(foreign.schema),
        QStringLiteral("kivo")));
    EXPECT_EQ(errorNumber([&] { ConfigDatabase(foreign.uri).WriteLong(QStringLiteral("a"), 1); }),
              Err::NotAStore);
    EXPECT_FALSE(pgServer().runSql(QStringLiteral("SELECT * FROM %1.keys").arg(foreign.schema),
                                   QStringLiteral("kivo")));
}

// Guards against a workstation whose role may only read failing to read, and
// a write by it that changes anything or fails without saying why.
TEST_F(PgStoreTest, AReadOnlyRoleReadsAndIsRefusedWrites)
{
    const TempPgStore site;
    ConfigDatabase(site.uri).WriteLong(QStringLiteral("a\\b"), 1);
    const QString role = QStringLiteral("reader_") + site.schema;
    ASSERT_TRUE(
        pgServer().runSql(QStringLiteral("CREATE ROLE %1 LOGIN; GRANT USAGE ON SCHEMA %2 TO "
                                         "%1; GRANT SELECT ON ALL TABLES IN SCHEMA %2 TO %1")
                              .arg(role, site.schema),
                          QStringLiteral("kivo")));
    ConfigDatabase reader(
        QString(site.uri).replace(QStringLiteral("user=postgres"), QStringLiteral("user=") + role));
    EXPECT_EQ(reader.ReadLong(QStringLiteral("a\\b")), 1);
    EXPECT_EQ(reader.LoadTree(QStringLiteral("a"))->ReadLong(QStringLiteral("b")), 1);
    try {
        reader.WriteLong(QStringLiteral("a\\b"), 2);
        ADD_FAILURE() << "a reader wrote";
    } catch (const Err &e) {
        EXPECT_EQ(e.number(), Err::StoreReadOnly);
        EXPECT_TRUE(e.description().contains(QStringLiteral("may only be read")))
            << qPrintable(e.description());
    }
    EXPECT_EQ(errorNumber([&] { reader.WriteLong(QStringLiteral("c\\d"), 1); }),
              Err::StoreReadOnly);
    EXPECT_EQ(errorNumber([&] { reader.DeleteKey(QStringLiteral("a")); }), Err::StoreReadOnly);
    EXPECT_EQ(ConfigDatabase(site.uri).ReadLong(QStringLiteral("a\\b")), 1);
    EXPECT_EQ(reader.ChildCount(QString()), 1);
}

// Guards against a commit reported as done when the server had already rolled
// the transaction back: a statement in it failed and the caller went on.
TEST_F(PgStoreTest, ACommitAfterAFailedStatementFails)
{
    const TempPgStore site;
    ConfigDatabase db(site.uri);
    db.WriteString(QStringLiteral("a"), QStringLiteral("old"));
    ASSERT_TRUE(pgServer().runSql(
        QStringLiteral("ALTER TABLE %1.keys ADD CHECK (text_value <> 'refused')").arg(site.schema),
        QStringLiteral("kivo")));
    {
        ConfigTransaction transaction = db.transaction();
        db.WriteLong(QStringLiteral("b"), 2);
        EXPECT_EQ(
            errorNumber([&] { db.WriteString(QStringLiteral("a"), QStringLiteral("refused")); }),
            Err::StoreFailure);
        EXPECT_EQ(errorNumber([&] { transaction.commit(); }), Err::StoreFailure);
    }
    EXPECT_FALSE(db.KeyExists(QStringLiteral("b")));
    db.WriteLong(QStringLiteral("c"), 3);
    EXPECT_EQ(db.ReadLong(QStringLiteral("c")), 3);
}

// Guards against a store that stays broken after its server restarts, and
// against a call during the outage that reports success: it fails with
// StoreFailure, a transaction cut by the restart commits nothing, and the
// next call after the restart works on a new session.
TEST_F(PgStoreTest, ReconnectsAfterTheServerRestarts)
{
    ConfigDatabase db(TempPgStore().uri);
    db.WriteLong(QStringLiteral("a"), 1);
    pgServer().stop();
    EXPECT_EQ(errorNumber([&] { db.ReadLong(QStringLiteral("a")); }), Err::StoreFailure);
    EXPECT_EQ(errorNumber([&] { db.WriteLong(QStringLiteral("b"), 2); }), Err::StoreFailure);
    ASSERT_TRUE(pgServer().start()) << qPrintable(pgServer().error());
    EXPECT_EQ(db.ReadLong(QStringLiteral("a")), 1);

    {
        ConfigTransaction cut = db.transaction();
        db.WriteLong(QStringLiteral("c"), 3);
        pgServer().stop();
        ASSERT_TRUE(pgServer().start()) << qPrintable(pgServer().error());
        EXPECT_EQ(errorNumber([&] { cut.commit(); }), Err::StoreFailure);
    }
    EXPECT_FALSE(db.KeyExists(QStringLiteral("c")));
    db.WriteLong(QStringLiteral("b"), 2);
    EXPECT_EQ(db.ReadLong(QStringLiteral("b")), 2);
}

// Guards against a store name of another scheme taken as a path (a SQLite
// file made in a folder "mysql:") and a password in a URI reaching an error.
TEST(StoreNameTest, ChoosesTheBackendByTheNameAndMasksPasswords)
{
    QTemporaryDir cwd;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    for (const QString &name :
         {QStringLiteral("mysql://site:s3cret@db/kivo"), QStringLiteral("file:///tmp/kivo.db"),
          QStringLiteral("postgresql://site:s3cret@127.0.0.1:1/kivo")}) {
        try {
            ConfigDatabase db(name);
            ADD_FAILURE() << "opened " << qPrintable(name);
        } catch (const Err &e) {
            EXPECT_EQ(e.number(), Err::StoreOpen) << qPrintable(e.description());
            EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")))
                << qPrintable(e.description());
        }
    }
    EXPECT_TRUE(QDir(cwd.path()).isEmpty());
    QDir::setCurrent(previous);

    EXPECT_EQ(
        StoreUri::masked(
            QStringLiteral("Cannot open postgresql://site:p@ss@db.site:5432/kivo?sslmode=require")),
        QStringLiteral("Cannot open postgresql://site:***@db.site:5432/kivo?sslmode=require"));
    EXPECT_EQ(StoreUri::masked(QStringLiteral("postgres:///kivo?host=/run&password=x&user=u")),
              QStringLiteral("postgres:///kivo?host=/run&password=***&user=u"));
    const QString plain = QStringLiteral("postgresql://site@db.site:5432/kivo C:/x.db");
    EXPECT_EQ(StoreUri::masked(plain), plain);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto &info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// Guards against a colour read where no palette installed its defaults (a
// QtCore-only process) failing instead of reading as no colour; a stored
// 0x00BBGGRR value is the colour.
TEST_F(ConfigDatabaseTest, AppSettingsColours)
{
    AppSettings settings(file);
    EXPECT_EQ(settings.ColorByName(QStringLiteral("dialog_background")), 0u);
    settings.WriteLong(QStringLiteral("appearance\\colors\\dialog_background"), 0x00102030);
    EXPECT_EQ(settings.ColorByName(QStringLiteral("dialog_background")), 0x00102030u);
}
