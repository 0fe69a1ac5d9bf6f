#include "PgTestStore.h"
#include "platform/config/ConfigDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Appearance = "Corvalis\\system\\applications\\quovira\\teachingfile\\appearance";

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

class KivoCfg : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString store() const { return m_dir.filePath("store.db"); }

    Result run(const QStringList &arguments) const
    {
        QProcess process;
        // The default store must never be touched by a test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", m_dir.path());
        environment.remove("KIVO_STORE");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KIVO_CFG_BINARY), QStringList{"--store", store()} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString writeFile(const QString &name, const QByteArray &content) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir m_dir;
};

} // namespace

// Guards against a second init (or a host start) overwriting what the site
// changed, against seeding values with the wrong type, and a summary that
// does not describe the seeded store.
TEST_F(KivoCfg, InitSeedsOnceAndForceSeedRestores)
{
    const Result first = run({"init"});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(Appearance + "\\default_layout"));
    const Result summary = run({"summary"});
    EXPECT_EQ(summary.exitCode, 0);
    for (const char *expected :
         {"default_layout: 11 field sets",
          "radiologist \\(Dana Whitfield, group Radiologists, may edit layouts\\)",
          "ACR code tree: [1-9][0-9]+ anatomy codes, [1-9][0-9]+ pathology"})
        EXPECT_TRUE(summary.out.contains(QRegularExpression(QLatin1String(expected))))
            << expected << " missing in\n"
            << summary.out.toStdString();

    const QString fontSize = "Corvalis\\system\\applications\\quovira\\appearance\\font\\font_size";
    {
        ConfigDatabase database(store());
        EXPECT_EQ(database.ReadValue(fontSize), ConfigValue(qint32(10)));
    }

    ASSERT_EQ(run({"set", "--int", fontSize, "14"}).exitCode, 0);
    const Result second = run({"init"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.contains("nothing was seeded"));
    EXPECT_EQ(run({"get", fontSize}).out, "14\n");
    EXPECT_EQ(run({"seed", "--force"}).exitCode, 0);
    EXPECT_EQ(run({"get", fontSize}).out, "10\n");
}

// Guards against commands that silently create a store from a mistyped
// path, and against wrong exit codes that scripts rely on.
TEST_F(KivoCfg, KeysAreReadWrittenAndDeleted)
{
    EXPECT_EQ(run({"get", "a"}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(store()));
    ASSERT_EQ(run({"init"}).exitCode, 0);

    const QString key = "Corvalis\\test\\zeta";
    EXPECT_EQ(run({"set", key, "text with spaces"}).exitCode, 0);
    EXPECT_EQ(run({"set", "--int", "Corvalis\\test\\alpha", "-5"}).exitCode, 0);
    EXPECT_EQ(run({"get", key}).out, "text with spaces\n");
    EXPECT_EQ(run({"get", "Corvalis\\test\\alpha"}).out, "-5\n");
    EXPECT_EQ(run({"list", "Corvalis\\test"}).out, "zeta\nalpha\n");

    // Usage errors: a number out of range, an unknown command.
    for (const QStringList &usage :
         {QStringList{"set", "--int", key, "3000000000"}, QStringList{"frobnicate"}})
        EXPECT_EQ(run(usage).exitCode, 2) << usage.join(' ').toStdString();

    EXPECT_EQ(run({"delete", key}).exitCode, 0);
    const Result gone = run({"get", key});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_TRUE(gone.err.contains("No key"));
    EXPECT_EQ(run({"delete", key}).exitCode, 1);
}

// Guards against an export then import that does not give back the same tree
// (order, integers, numeric-looking strings), an import that merges instead
// of replacing the subtree, and a broken file that does not name the line to
// fix or leaves the subtree half replaced.
TEST_F(KivoCfg, ExportImportRoundTripAndBrokenFilesChangeNothing)
{
    ASSERT_EQ(run({"init"}).exitCode, 0);
    const QString layout = Appearance + "\\default_layout";
    const QString copy = "Corvalis\\copies\\layout";
    ASSERT_EQ(run({"set", copy + "\\stale", "x"}).exitCode, 0);
    ASSERT_EQ(run({"set", layout + "\\set1\\label\\caption", "007"}).exitCode, 0);

    const QString exported = m_dir.filePath("layout.json");
    ASSERT_EQ(run({"export", layout, exported}).exitCode, 0);
    const Result imported = run({"import", copy, exported});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

    const Result again = run({"export", copy});
    ASSERT_EQ(again.exitCode, 0);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject original = QJsonDocument::fromJson(file.readAll()).object();
    original.insert("name", "layout");
    EXPECT_EQ(QJsonDocument::fromJson(again.out.toUtf8()).object(), original);

    EXPECT_FALSE(ConfigDatabase(store()).KeyExists(copy + "\\stale"));

    const QString tables = Appearance + "\\tables";
    const QString before = run({"export", tables}).out;

    const QString syntax = writeFile(
        "syntax.json",
        "{\n  \"name\": \"tables\",\n  \"keys\": [\n    {\"name\": \"table1\",}\n  ]\n}\n");
    const QString csv = writeFile("codes.csv", "code,description\n4,Abdominal\n4.x,bad\n");
    const std::tuple<QStringList, QString, int> cases[] = {{{"import", tables, syntax}, syntax, 4},
                                                           {{"load-codes", "angio", csv}, csv, 3}};
    for (const auto &[arguments, file, line] : cases) {
        const Result result = run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("line %1").arg(line)))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(file)) << result.err.toStdString();
    }
    EXPECT_EQ(run({"export", tables}).out, before);
}

// Guards against a copy between backends that loses keys, values, types or
// order, or commits half, and against a URI's password in kivo-cfg's output
// or errors: SQLite -> PostgreSQL -> SQLite exports the same tree.
TEST_F(KivoCfg, CopyRoundTripsThroughPostgresWithoutShowingThePassword)
{
    KIVO_REQUIRE_PG_SERVER();
    const QString site =
        TempPgStore().uri.replace("postgresql://", "postgresql://postgres:s3cret@");
    ASSERT_EQ(run({"init"}).exitCode, 0);
    ASSERT_EQ(run({"set", "--int", "Corvalis\\number", "-5"}).exitCode, 0);
    ASSERT_EQ(run({"set", "Corvalis\\text", "-5"}).exitCode, 0);
    const QString before = run({"export", ""}).out;
    ASSERT_TRUE(before.contains("-5"));

    const Result there = run({"copy", "--from", store(), "--to", site});
    ASSERT_EQ(there.exitCode, 0) << there.err.toStdString();
    const Result summary = run({"summary", "--store", site});
    EXPECT_TRUE(summary.out.contains("(PostgreSQL)")) << summary.out.toStdString();
    const Result unreachable = run({"get", "--store", "postgresql://u:s3cret@127.0.0.1:1/k", "a"});
    EXPECT_EQ(unreachable.exitCode, 1);
    for (const QString &text : {there.out, summary.out, unreachable.err}) {
        EXPECT_FALSE(text.contains("s3cret")) << text.toStdString();
        EXPECT_TRUE(text.contains(":***@")) << text.toStdString();
    }

    const QString back = m_dir.filePath("back.db");
    ASSERT_EQ(run({"copy", "--from", site, "--to", back}).exitCode, 0);
    EXPECT_EQ(run({"export", "--store", back, ""}).out, before);
    EXPECT_EQ(run({"copy", "--from", store()}).exitCode, 2);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
