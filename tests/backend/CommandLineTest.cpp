// The options of the corvane-backend program.
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace corvane::backend {
namespace {

// Runs the parser over a table of argument lists, each with its own environment, and checks both
// what is accepted and what is refused. The key may come from either source, with the option
// winning: k1 given as an option beats k2 in the environment.
TEST(CommandLineTest, ReadsOptionsAndRefusesWhatCannotRun) {
    // In rows with ok false, the port, key and confirm values are fillers that are not compared.
    // The port 70000 is refused because a quint16 ends at 65535.
    const struct Row {
        const char* name;
        QStringList args;
        const char* envKey;
        bool ok;
        quint16 port;
        const char* key;
        bool confirm;
    } rows[] = {
        {"all options",
         {"--port", "54321", "--data", "/tmp/d", "--anon-key", "k1", "--confirm-signups"},
         "",
         true,
         54321,
         "k1",
         true},
        {"key from the environment, port 0 by default", {"--data", "/tmp/d"}, "k2", true, 0, "k2", false},
        {"option beats environment", {"--data", "/tmp/d", "--anon-key", "k1"}, "k2", true, 0, "k1", false},
        {"no key anywhere", {"--data", "/tmp/d"}, "", false, 0, "", false},
        {"no data folder", {"--anon-key", "k1"}, "", false, 0, "", false},
        {"port out of range", {"--data", "/tmp/d", "--anon-key", "k1", "--port", "70000"}, "", false, 0, "", false},
        {"port not a number", {"--data", "/tmp/d", "--anon-key", "k1", "--port", "http"}, "", false, 0, "", false},
        {"unknown option", {"--data", "/tmp/d", "--anon-key", "k1", "--public"}, "", false, 0, "", false},
        {"stray argument", {"--data", "/tmp/d", "--anon-key", "k1", "extra"}, "", false, 0, "", false},
    };
    for (const Row& row : rows) {
        // Starts empty rather than as a copy of the system's, so a variable set on the machine
        // cannot change a result.
        QProcessEnvironment env;
        // An empty envKey leaves the variable unset instead of setting it to nothing.
        if (*row.envKey) env.insert(QStringLiteral("CORVANE_BACKEND_ANON_KEY"), QString::fromLatin1(row.envKey));
        // The program's name goes first, as in argv; the rows list what follows it.
        const auto parsed = parseCommandLine(QStringList{QStringLiteral("corvane-backend")} + row.args, env);
        // Must be an ASSERT: the lines below read the value or the error, and each exists in one
        // outcome alone.
        ASSERT_EQ(parsed.has_value(), row.ok) << row.name;
        if (!row.ok) {
            EXPECT_FALSE(parsed.error().isEmpty()) << row.name;
            continue;
        }
        EXPECT_EQ(parsed->port, row.port) << row.name;
        // The accepted rows all pass this same folder, so it needs no column.
        EXPECT_EQ(parsed->config.dataDir, QStringLiteral("/tmp/d")) << row.name;
        EXPECT_EQ(parsed->config.anonKey, QByteArray(row.key)) << row.name;
        EXPECT_EQ(parsed->config.confirmSignups, row.confirm) << row.name;
    }
}

// The faults file is optional, and the option beats the environment: with f.json and e.json both
// given, f.json is used.
TEST(CommandLineTest, FaultsFileComesFromTheOptionOrTheEnvironment) {
    const struct Row {
        QStringList args;
        const char* envFile;
        const char* faultsFile;
    } rows[] = {
        {{}, "", ""},
        {{"--faults", "/tmp/f.json"}, "", "/tmp/f.json"},
        {{}, "/tmp/e.json", "/tmp/e.json"},
        {{"--faults", "/tmp/f.json"}, "/tmp/e.json", "/tmp/f.json"},
    };
    // Enough for a successful parse by itself, so the rows vary nothing but the faults file.
    const QStringList required{"corvane-backend", "--data", "/tmp/d", "--anon-key", "k"};
    for (const Row& row : rows) {
        QProcessEnvironment env;
        if (*row.envFile) env.insert(QStringLiteral("CORVANE_BACKEND_FAULTS"), QString::fromLatin1(row.envFile));
        const auto parsed = parseCommandLine(required + row.args, env);
        ASSERT_TRUE(parsed.has_value()) << row.args.join(' ').toStdString();
        EXPECT_EQ(parsed->config.faultsFile, QString::fromLatin1(row.faultsFile)) << row.envFile;
    }

    // --help needs no other option and names the switch.
    const auto help = parseCommandLine({QStringLiteral("corvane-backend"), QStringLiteral("--help")}, {});
    // Succeeds without the data folder and key whose absence is refused in the table above.
    ASSERT_TRUE(help.has_value());
    EXPECT_TRUE(help->helpText.contains(QStringLiteral("--faults")));
    EXPECT_TRUE(help->helpText.contains(QStringLiteral("CORVANE_BACKEND_FAULTS")));
}

}  // namespace
}  // namespace corvane::backend
