// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/options.h"

#include <QtTest>
#include <vector>

// The outcome of parsing, as one comparable string.
static QString parseOutcome(const QStringList &arguments)
{
    std::vector<std::string> texts;
    for (const QString &argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    const std::vector<std::string_view> args(texts.begin(), texts.end());

    const auto parsed = tankserver::parseOptions(args);
    if (const auto *options = std::get_if<tankserver::Options>(&parsed)) {
        return QString("listen %1:%2")
            .arg(QString::fromStdString(options->address))
            .arg(options->port);
    }
    if (const auto *error = std::get_if<tankserver::UsageError>(&parsed)) {
        return "error: " + QString::fromStdString(error->message);
    }
    return "help";
}

class ServerOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
};

void ServerOptionsTest::parsesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("defaults: loopback, the game's port")
        << QStringList{} << "listen 127.0.0.1:1234";
    QTest::newRow("ephemeral port") << QStringList{"--port", "0"} << "listen 127.0.0.1:0";
    QTest::newRow("highest port") << QStringList{"--port=65535"} << "listen 127.0.0.1:65535";
    QTest::newRow("every interface")
        << QStringList{"--address", "0.0.0.0", "--port", "4000"} << "listen 0.0.0.0:4000";
    QTest::newRow("later wins") << QStringList{"--port", "1", "--address=10.0.0.7", "--port", "2"}
                                << "listen 10.0.0.7:2";
    QTest::newRow("help") << QStringList{"--help"} << "help";
    QTest::newRow("short help") << QStringList{"--port", "1", "-h"} << "help";

    QTest::newRow("unknown option")
        << QStringList{"--verbose"} << "error: unknown argument '--verbose'";
    QTest::newRow("stray argument") << QStringList{"1234"} << "error: unknown argument '1234'";
    QTest::newRow("missing value") << QStringList{"--port"} << "error: --port needs a value";
    QTest::newRow("port too big") << QStringList{"--port", "65536"}
                                  << "error: --port needs a number from 0 to 65535, not '65536'";
    QTest::newRow("negative port")
        << QStringList{"--port", "-1"} << "error: --port needs a number from 0 to 65535, not '-1'";
    QTest::newRow("port with junk")
        << QStringList{"--port=12a"} << "error: --port needs a number from 0 to 65535, not '12a'";
    QTest::newRow("empty port") << QStringList{"--port="}
                                << "error: --port needs a number from 0 to 65535, not ''";
    QTest::newRow("host name") << QStringList{"--address", "localhost"}
                               << "error: --address needs a numeric IPv4 address such as "
                                  "127.0.0.1, not 'localhost'";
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

QTEST_GUILESS_MAIN(ServerOptionsTest)
#include "tst_server_options.moc"
