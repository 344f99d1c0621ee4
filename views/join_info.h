// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/qr_code.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace views {

// One address of one of this machine's network interfaces, as the system lists it.
struct InterfaceAddress {
    std::string address;
    bool isIpv4;
    // Up and running.
    bool isUp;
    bool isLoopback;
};

// How to join the game: the addresses that a player types into the client's box and the game's
// port (none and 0 when there is no game to join: a replay takes no players), and the page's
// address on each address of the machine that players reach (none when the page is not served).
struct JoinInfo {
    std::vector<std::string> addresses;
    std::uint16_t port = 0;
    std::vector<std::string> pageAddresses;
    // Every address reached is a loopback one: no other machine can join, or watch.
    bool thisMachineOnly = false;
    // Why the page is not served, when it was to be and could not be; empty otherwise.
    std::string pageProblem;
};

// The addresses at which players reach a game served on `served`: that address, or for 0.0.0.0
// this machine's IPv4 addresses that are up and not loopback, in the order given, each once;
// 127.0.0.1 when it has none.
std::vector<std::string> joinAddresses(const std::string &served,
                                       const std::vector<InterfaceAddress> &interfaces);

JoinInfo joinInfo(const std::string &served, std::optional<std::uint16_t> gamePort,
                  std::optional<std::uint16_t> pagePort,
                  const std::vector<InterfaceAddress> &interfaces);

// The QR code that a second device scans to watch: of the page's first address, when another
// machine can reach it; none (size 0) without the page or when only this machine can.
QrCode pageQrCode(const JoinInfo &join);

// The port of an endpoint, address:port.
std::uint16_t portOf(std::string_view endpoint);

// Every address of every interface of this machine.
std::vector<InterfaceAddress> machineAddresses();

} // namespace views
