// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/join_info.h"

#include "server/listen_addresses.h"

#include <QNetworkInterface>
#include <algorithm>
#include <charconv>

namespace views {

namespace {

// 127.0.0.0/8.
bool isLoopback(const std::string &address)
{
    return address.starts_with("127.");
}

} // namespace

std::vector<std::string> joinAddresses(const std::string &served,
                                       const std::vector<InterfaceAddress> &interfaces)
{
    // Any other served address is the only one players can reach. It is returned as it is, even a
    // loopback one, and the interfaces are not checked.
    if (served != server::kEveryInterface)
        return {served};
    std::vector<std::string> addresses;
    // The linear find keeps the first time an address appears and drops later ones. An address
    // listed on two interfaces appears once, at its first place.
    for (const InterfaceAddress &interface : interfaces)
        if (interface.isIpv4 && interface.isUp && !interface.isLoopback &&
            std::find(addresses.begin(), addresses.end(), interface.address) == addresses.end())
            addresses.push_back(interface.address);
    // With no usable interface the list falls back to server::kThisMachineOnly. joinInfo then
    // judges that address with isLoopback like any other.
    if (addresses.empty())
        addresses.emplace_back(server::kThisMachineOnly);
    return addresses;
}

JoinInfo joinInfo(const std::string &served, std::optional<std::uint16_t> gamePort,
                  std::optional<std::uint16_t> pagePort,
                  const std::vector<InterfaceAddress> &interfaces)
{
    const std::vector<std::string> reached = joinAddresses(served, interfaces);
    JoinInfo join;
    join.thisMachineOnly = std::all_of(reached.begin(), reached.end(), isLoopback);
    // Without a game port, addresses stays empty and port stays 0. joinTexts reads that as no game
    // to join.
    if (gamePort) {
        join.addresses = reached;
        join.port = *gamePort;
    }
    if (pagePort) {
        for (const std::string &address : reached)
            join.pageAddresses.push_back("http://" + address + ':' + std::to_string(*pagePort) +
                                         '/');
    }
    return join;
}

QrCode pageQrCode(const JoinInfo &join)
{
    if (join.pageAddresses.empty() || join.thisMachineOnly)
        return {};
    return qrCode(join.pageAddresses.front());
}

std::uint16_t portOf(std::string_view endpoint)
{
    std::uint16_t port = 0;
    const std::string_view digits = endpoint.substr(endpoint.rfind(':') + 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return port;
}

// Every address of an interface takes its isUp and isLoopback from that interface's flags. isUp
// needs both IsUp and IsRunning.
std::vector<InterfaceAddress> machineAddresses()
{
    std::vector<InterfaceAddress> addresses;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress &ip = entry.ip();
            addresses.push_back({ip.toString().toStdString(),
                                 ip.protocol() == QAbstractSocket::IPv4Protocol,
                                 flags.testFlag(QNetworkInterface::IsUp) &&
                                     flags.testFlag(QNetworkInterface::IsRunning),
                                 flags.testFlag(QNetworkInterface::IsLoopBack)});
        }
    }
    return addresses;
}

} // namespace views
