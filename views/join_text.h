// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/join_info.h"

#include <QString>
#include <string>
#include <vector>

namespace views {

// How to join, as the window and the page both say it; each text is empty where it does not
// apply.
struct JoinTexts {
    // "Join at 192.168.1.20 or 10.0.0.5, port 1234", or "Only this machine can join: 127.0.0.1,
    // port 1234"; empty when there is no game to join (a replay).
    QString headline;
    // Beside a game port other than the one that the client connects to.
    QString portNote;
    // "Watch in a browser: URL or URL", "... on this machine: URL" when no other can reach it.
    QString page;
    // Why the page is not served, when it could not be.
    QString pageProblem;
};

JoinTexts joinTexts(const JoinInfo &join);

// What a player does to join: the address, a number of their own (naming `freeNumbers`), "con".
QString joinSteps(const std::vector<std::string> &freeNumbers);

} // namespace views
