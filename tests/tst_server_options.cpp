// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/options.h"

#include <QtTest>
#include <vector>

// The outcome of parsing, as one comparable string.
static QString parseOutcome(const QStringList &arguments,
                            std::span<const command_line::Option> own = {})
{
    // The strings are owned here so the views built next point at storage that lasts through
    // parsing.
    std::vector<std::string> texts;
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    // Growing texts after this could reallocate it and leave these views dangling.
    const std::vector<std::string_view> args(texts.begin(), texts.end());

    // The variant is tried as Options, then as UsageError; any other alternative counts as help.
    const auto parsed = server::parseOptions(args, own);
    if (const auto *options = std::get_if<server::Options>(&parsed)) {
        QString outcome = QString("listen %1:%2")
                              .arg(QString::fromStdString(options->address))
                              .arg(options->port);
        // The limits, where they are not the defaults.
        const server::ConnectionLimits defaults;
        const server::ConnectionLimits &limits = options->limits;
        if (limits.maxPlayers != defaults.maxPlayers)
            outcome += QString(" players %1").arg(limits.maxPlayers);
        if (limits.maxPerAddress != defaults.maxPerAddress)
            outcome += QString(" per address %1").arg(limits.maxPerAddress);
        for (const server::AddressRange &range : limits.allowed) {
            const std::uint32_t n = range.network;
            outcome += QString(" allow %1.%2.%3.%4/%5")
                           .arg(n >> 24)
                           .arg(n >> 16 & 0xff)
                           .arg(n >> 8 & 0xff)
                           .arg(n & 0xff)
                           .arg(range.prefixLength);
        }
        return outcome;
    }
    if (const auto *error = std::get_if<command_line::UsageError>(&parsed))
        return "error: " + QString::fromStdString(error->message);
    // Reached only for the help outcome, as the rows for --help and -h expect.
    return "help";
}

class ServerOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void takesAProgramsOwnOption_data();
    void takesAProgramsOwnOption();
};

void ServerOptionsTest::parsesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");

    // With no arguments the server listens on loopback at port 1234.
    QTest::newRow("defaults: loopback, the game's port")
        << QStringList{} << "listen 127.0.0.1:1234";
    // Port 0 is accepted, leaving the choice of port to the system.
    QTest::newRow("ephemeral port") << QStringList{"--port", "0"} << "listen 127.0.0.1:0";
    QTest::newRow("highest port") << QStringList{"--port=65535"} << "listen 127.0.0.1:65535";
    QTest::newRow("every interface")
        << QStringList{"--address", "0.0.0.0", "--port", "4000"} << "listen 0.0.0.0:4000";
    // A repeated option replaces its earlier value, whether given as "--x v" or "--x=v".
    QTest::newRow("later wins") << QStringList{"--port", "1", "--address=10.0.0.7", "--port", "2"}
                                << "listen 10.0.0.7:2";
    QTest::newRow("help") << QStringList{"--help"} << "help";
    // Help wins even after options that were valid.
    QTest::newRow("short help") << QStringList{"--port", "1", "-h"} << "help";

    QTest::newRow("limits") << QStringList{"--max-players=3000", "--max-per-address", "1"}
                            << "listen 127.0.0.1:1234 players 3000 per address 1";
    // Host bits below the prefix are cleared, an address without a prefix counts as /32, and /0
    // clears every bit.
    QTest::newRow("each --allow adds a range, host bits cleared")
        << QStringList{"--allow", "192.168.1.77/24", "--allow=10.1.2.3", "--allow", "8.8.8.8/0"}
        << "listen 127.0.0.1:1234 allow 192.168.1.0/24 allow 10.1.2.3/32 allow 0.0.0.0/0";
    const QString countError = " needs a whole number of at least 1, not ";
    // Counts must be at least 1; zero and negative values give the same message.
    QTest::newRow("no players") << QStringList{"--max-players", "0"}
                                << "error: --max-players" + countError + "'0'";
    QTest::newRow("negative per address")
        << QStringList{"--max-per-address=-2"} << "error: --max-per-address" + countError + "'-2'";
    const QString rangeError =
        "error: --allow needs an IPv4 address or range such as 192.168.1.0/24, not ";
    // A prefix must be present and from 0 to 32, and names are not resolved.
    QTest::newRow("prefix too long")
        << QStringList{"--allow", "10.0.0.0/33"} << rangeError + "'10.0.0.0/33'";
    QTest::newRow("empty prefix") << QStringList{"--allow", "10.0.0.0/"}
                                  << rangeError + "'10.0.0.0/'";
    QTest::newRow("range of names") << QStringList{"--allow", "lan/24"} << rangeError + "'lan/24'";
    QTest::newRow("unknown option")
        << QStringList{"--verbose"} << "error: unknown argument '--verbose'";
    // A bare value is not taken as the port by position.
    QTest::newRow("stray argument") << QStringList{"1234"} << "error: unknown argument '1234'";
    QTest::newRow("missing value") << QStringList{"--port"} << "error: --port needs a value";
    QTest::newRow("port too big") << QStringList{"--port", "65536"}
                                  << "error: --port needs a number from 0 to 65535, not '65536'";
    QTest::newRow("negative port")
        << QStringList{"--port", "-1"} << "error: --port needs a number from 0 to 65535, not '-1'";
    // The whole value must be digits within range; trailing characters or an empty value are
    // refused.
    QTest::newRow("port with junk")
        << QStringList{"--port=12a"} << "error: --port needs a number from 0 to 65535, not '12a'";
    QTest::newRow("empty port") << QStringList{"--port="}
                                << "error: --port needs a number from 0 to 65535, not ''";
    QTest::newRow("host name") << QStringList{"--address", "localhost"}
                               << "error: --address needs a numeric IPv4 address such as "
                                  "127.0.0.1, not 'localhost'";
    // Only the full four-part dotted form is accepted.
    QTest::newRow("short address") << QStringList{"--address", "127.1"}
                                   << "error: --address needs a numeric IPv4 address such as "
                                      "127.0.0.1, not '127.1'";
}

void ServerOptionsTest::parsesTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);

    QCOMPARE(parseOutcome(arguments), outcome);
}

void ServerOptionsTest::takesAProgramsOwnOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("beside the shared ones")
        << QStringList{"--rounds", "5", "--port", "1"} << "listen 127.0.0.1:1 rounds 5";
    QTest::newRow("with =") << QStringList{"--rounds=7"} << "listen 127.0.0.1:1234 rounds 7";
    // The handler's own message is passed on as it is, after "error: ".
    QTest::newRow("its own error") << QStringList{"--rounds", "x"} << "error: --rounds: not 'x'";
    // A missing value is refused by the parser before the handler could see it.
    QTest::newRow("missing value") << QStringList{"--rounds"} << "error: --rounds needs a value";
    // A program's own names are matched exactly, so a shorter spelling is still unknown.
    QTest::newRow("others still unknown")
        << QStringList{"--round", "5"} << "error: unknown argument '--round'";
    // A flag consumes no value, so the --port after it is still parsed as its own option.
    QTest::newRow("a flag takes no value")
        << QStringList{"--quiet", "--port", "1"} << "listen 127.0.0.1:1 quiet";
    QTest::newRow("a flag given one")
        << QStringList{"--quiet=yes"} << "error: --quiet takes no value";
}

void ServerOptionsTest::takesAProgramsOwnOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);

    QString rounds;
    bool quiet = false;
    // Each entry gives a name, a handler that returns an error message or nullopt on success, and
    // optionally true to mark a flag that takes no value.
    const command_line::Option own[] = {
        {"--rounds",
         [&rounds](std::string_view value) -> std::optional<std::string> {
             if (value.find_first_not_of("0123456789") != value.npos)
                 return "--rounds: not '" + std::string(value) + "'";
             rounds = QString::fromStdString(std::string(value));
             return std::nullopt;
         }},
        {"--quiet",
         [&quiet](std::string_view) -> std::optional<std::string> {
             quiet = true;
             return std::nullopt;
         },
         true}};

    QString parsed = parseOutcome(arguments, own);
    // Rounds and quiet are appended only when a handler ran, so rows that don't use them compare
    // the shared outcome alone.
    if (!rounds.isEmpty())
        parsed += " rounds " + rounds;
    if (quiet)
        parsed += " quiet";
    QCOMPARE(parsed, outcome);
}

QTEST_GUILESS_MAIN(ServerOptionsTest)
#include "tst_server_options.moc"
