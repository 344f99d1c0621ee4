// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/join_info.h"

#include <QtTest>

namespace {

using Interfaces = std::vector<views::InterfaceAddress>;

QStringList texts(const std::vector<std::string> &strings)
{
    QStringList list;
    for (const std::string &string : strings)
        list << QString::fromStdString(string);
    return list;
}

} // namespace

// What the window and the page say of where to join, from a list of interfaces that the test
// gives, whatever this machine has.
class JoinInfoTest : public QObject {
    Q_OBJECT

private slots:
    void theAddressesToTypeIn_data();
    void theAddressesToTypeIn();
    void thePagesAddressOnEachOfThem();
};

void JoinInfoTest::theAddressesToTypeIn_data()
{
    QTest::addColumn<QString>("served");
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<QStringList>("addresses");

    const Interfaces machine{
        {"127.0.0.1", true, true, true},     {"::1", false, true, true},
        {"192.168.1.20", true, true, false}, {"fe80::1", false, true, false},
        {"10.0.0.5", true, false, false},    {"172.16.0.2", true, true, false},
        {"192.168.1.20", true, true, false},
    };
    QTest::newRow("one address: that one") << "10.1.2.3" << machine << QStringList{"10.1.2.3"};
    QTest::newRow("loopback: only this machine")
        << "127.0.0.1" << machine << QStringList{"127.0.0.1"};
    QTest::newRow("every interface: the LAN's IPv4 addresses that are up, each once")
        << "0.0.0.0" << machine << QStringList{"192.168.1.20", "172.16.0.2"};
    QTest::newRow("every interface of a machine on no network")
        << "0.0.0.0" << Interfaces{{"127.0.0.1", true, true, true}} << QStringList{"127.0.0.1"};
}

void JoinInfoTest::theAddressesToTypeIn()
{
    QFETCH(QString, served);
    QFETCH(Interfaces, interfaces);
    QFETCH(QStringList, addresses);

    QCOMPARE(texts(views::joinAddresses(served.toStdString(), interfaces)), addresses);
}

void JoinInfoTest::thePagesAddressOnEachOfThem()
{
    const Interfaces lan{{"192.168.1.20", true, true, false}, {"10.0.0.5", true, true, false}};

    const views::JoinInfo served = views::joinInfo("0.0.0.0", 1234, 8080, lan);
    QCOMPARE(texts(served.addresses), (QStringList{"192.168.1.20", "10.0.0.5"}));
    QCOMPARE(served.port, 1234);
    QCOMPARE(texts(served.pageAddresses),
             (QStringList{"http://192.168.1.20:8080/", "http://10.0.0.5:8080/"}));
    QVERIFY(views::joinInfo("0.0.0.0", 1234, std::nullopt, lan).pageAddresses.empty());
}

QTEST_GUILESS_MAIN(JoinInfoTest)
#include "tst_join_info.moc"
