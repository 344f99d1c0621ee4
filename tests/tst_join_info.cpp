// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/join_info.h"
#include "views/join_text.h"
#include "views/player_numbers.h"

#include <QtTest>

namespace {

using Interfaces = std::vector<views::InterfaceAddress>;
using Lines = std::vector<game::ScoreLine>;

// Builds a scoreboard line from only the three values that these rows vary: the connection id, the
// number as typed (absent before the first report) and whether the player is still connected.
// Every other field gets a fixed value that no row changes.
game::ScoreLine line(game::ConnectionId id, std::optional<std::string> number,
                     bool connected = true)
{
    return {id, std::move(number), 0, "", 1, 0, 0, {}, 0, 0, connected, {}};
}

// Converts the views' std::string results into a QStringList, keeping their order, so that
// QCOMPARE can print both sides when they differ. An empty vector gives an empty list.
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
    // QtTest runs each _data slot first and then its namesake once per row that it adds, fetching
    // that row's columns by name.
    void theAddressesToTypeIn_data();
    void theAddressesToTypeIn();
    void thePagesAddressOnEachOfThem();
    void whatTheWindowAndThePageSay_data();
    void whatTheWindowAndThePageSay();
    void playersWhoShareANumberAreToldAndNewcomersGetAFreeOne_data();
    void playersWhoShareANumberAreToldAndNewcomersGetAFreeOne();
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
    // A single address is given back as served, even though no interface in the list has it.
    QTest::newRow("one address: that one") << "10.1.2.3" << machine << QStringList{"10.1.2.3"};
    QTest::newRow("loopback: only this machine")
        << "127.0.0.1" << machine << QStringList{"127.0.0.1"};
    QTest::newRow("every interface: the LAN's IPv4 addresses that are up, each once")
        << "0.0.0.0" << machine << QStringList{"192.168.1.20", "172.16.0.2"};
    // With only a loopback interface, serving every interface falls back to the loopback address
    // instead of giving an empty list.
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

// Each row builds a JoinInfo and gives the four texts that joinTexts should make from it, plus
// whether a QR code is drawn. An empty string means the window shows nothing for that text.
void JoinInfoTest::whatTheWindowAndThePageSay_data()
{
    QTest::addColumn<views::JoinInfo>("join");
    // Headline, port note, page line, why the page is not served.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("qrCode");

    const Interfaces lan{{"192.168.1.20", true, true, false}, {"10.0.0.5", true, true, false}};
    const Interfaces none{{"127.0.0.1", true, true, true}};
    // Two join addresses are joined with "or" in both the headline and the page line. A page
    // served on the LAN gets a QR code.
    QTest::newRow("the LAN, by default")
        << views::joinInfo("0.0.0.0", 1234, 8080, lan)
        << QStringList{"Join at 192.168.1.20 or 10.0.0.5, port 1234", "",
                       "Watch in a browser: http://192.168.1.20:8080/ or http://10.0.0.5:8080/", ""}
        << true;
    const QStringList thisMachine{"Only this machine can join: 127.0.0.1, port 1234", "",
                                  "Watch in a browser on this machine: http://127.0.0.1:8080/", ""};
    QTest::newRow("a machine on no network")
        << views::joinInfo("0.0.0.0", 1234, 8080, none) << thisMachine << false;
    QTest::newRow("this machine only, as asked")
        << views::joinInfo("127.0.0.1", 1234, 8080, lan) << thisMachine << false;
    // Serving any game port other than 1234 adds the port note. With no web port, the page line is
    // empty.
    QTest::newRow("another game port")
        << views::joinInfo("192.168.1.20", 30100, std::nullopt, lan)
        << QStringList{"Join at 192.168.1.20, port 30100",
                       "The client connects to port 1234 only, never to 30100.", "", ""}
        << false;
    // Without a game port, the headline is empty, but the page and its QR code are still given.
    QTest::newRow("a replay: nothing to join")
        << views::joinInfo("0.0.0.0", std::nullopt, 8080, lan)
        << QStringList{"", "",
                       "Watch in a browser: http://192.168.1.20:8080/ or http://10.0.0.5:8080/", ""}
        << true;
    // The problem is set by hand after building, with no web port. Only the fourth text shows it,
    // after "No live page: ", and no QR code is drawn.
    views::JoinInfo unserved = views::joinInfo("0.0.0.0", 1234, std::nullopt, lan);
    unserved.pageProblem = "cannot serve the page on 0.0.0.0:8080: Address already in use";
    QTest::newRow("the page's port taken")
        << unserved
        << QStringList{"Join at 192.168.1.20 or 10.0.0.5, port 1234", "", "",
                       "No live page: cannot serve the page on 0.0.0.0:8080: Address already in "
                       "use"}
        << false;
}

void JoinInfoTest::whatTheWindowAndThePageSay()
{
    QFETCH(views::JoinInfo, join);
    QFETCH(QStringList, texts);
    QFETCH(bool, qrCode);

    const views::JoinTexts shown = views::joinTexts(join);
    QCOMPARE((QStringList{shown.headline, shown.portNote, shown.page, shown.pageProblem}), texts);
    // The QR code counts as drawn whenever its size is above zero.
    QCOMPARE(views::pageQrCode(join).size > 0, qrCode);
}

// Each row gives a scoreboard, the messages told for shared numbers in order, the ids sharing the
// first of those numbers, and the first three free numbers.
void JoinInfoTest::playersWhoShareANumberAreToldAndNewcomersGetAFreeOne_data()
{
    QTest::addColumn<Lines>("scoreboard");
    QTest::addColumn<QStringList>("told");
    // The players of the first number shared.
    QTest::addColumn<QList<game::ConnectionId>>("sharing");
    QTest::addColumn<QStringList>("free");

    using Ids = QList<game::ConnectionId>;
    QTest::newRow("nobody yet") << Lines{} << QStringList{} << Ids{} << QStringList{"1", "2", "3"};
    // Numbers 1, 2 and 4 are taken, so the free ones fill the gap at 3 first and then continue
    // upward with 5 and 6.
    QTest::newRow("numbers of their own") << Lines{line(1, "1"), line(2, "2"), line(3, "4")}
                                          << QStringList{} << Ids{} << QStringList{"3", "5", "6"};
    QTest::newRow("two players are 1")
        << Lines{line(1, "1"), line(2, "2"), line(3, "1")}
        << QStringList{"two players are 1: one of you, change your number"} << Ids{1, 3}
        << QStringList{"3", "4", "5"};
    // Messages follow the order in which each number first appears: "2" is listed before "1"
    // because player 1 holds it. With three sharers, the message asks all but one to change.
    // Numbers 1 and 2 are taken, so 3, 4 and 5 are free.
    QTest::newRow("three of one number, two of another")
        << Lines{line(1, "2"), line(2, "1"), line(3, "1"), line(4, "2"), line(5, "1")}
        << QStringList{"two players are 2: one of you, change your number",
                       "three players are 1: all but one of you, change your number"}
        << Ids{1, 4} << QStringList{"3", "4", "5"};
    // A disconnected player is not counted as sharing, yet their number is still not free: the
    // free list starts at 2.
    QTest::newRow("a leaver shares with nobody, and keeps their number")
        << Lines{line(1, "1"), line(2, "1", false)} << QStringList{} << Ids{}
        << QStringList{"2", "3", "4"};
    // Players with no number yet take no number and share none.
    QTest::newRow("no number before the first report")
        << Lines{line(1, std::nullopt), line(2, std::nullopt)} << QStringList{} << Ids{}
        << QStringList{"1", "2", "3"};
    // Numbers are compared as typed strings. "01" shares nothing with "1" and does not take 1, and
    // "<b>" is reproduced literally in the message.
    QTest::newRow("numbers as typed: 01 is not 1, markup stays text")
        << Lines{line(1, "01"), line(2, "1"), line(3, "<b>"), line(4, "<b>")}
        << QStringList{"two players are <b>: one of you, change your number"} << Ids{3, 4}
        << QStringList{"2", "3", "4"};
}

// Every row gives at least three free numbers, so free[0] to free[2] always exist. joinSteps must
// then embed exactly those three.
void JoinInfoTest::playersWhoShareANumberAreToldAndNewcomersGetAFreeOne()
{
    QFETCH(Lines, scoreboard);
    QFETCH(QStringList, told);
    QFETCH(QList<game::ConnectionId>, sharing);
    QFETCH(QStringList, free);

    const std::vector<views::SharedNumber> shared = views::sharedNumbers(scoreboard);
    QStringList said;
    for (const views::SharedNumber &number : shared)
        said << views::sharedNumberText(number);
    QCOMPARE(said, told);
    const std::vector<game::ConnectionId> first =
        shared.empty() ? std::vector<game::ConnectionId>() : shared.front().players;
    QCOMPARE(QList<game::ConnectionId>(first.begin(), first.end()), sharing);
    QCOMPARE(texts(views::freeNumbers(scoreboard, 3)), free);
    QCOMPARE(views::joinSteps(views::freeNumbers(scoreboard, 3)),
             QString("Type the address into the client's box, a number of your own into its "
                     "number box (%1, %2 and %3 are free), and press \u201ccon\u201d.")
                 .arg(free[0], free[1], free[2]));
}

QTEST_GUILESS_MAIN(JoinInfoTest)
#include "tst_join_info.moc"
