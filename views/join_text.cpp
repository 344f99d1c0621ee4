// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/join_text.h"

#include "core/game_port.h"
#include "views/display_text.h"

#include <QStringList>

namespace views {

namespace {

// The conversion keeps the order of the strings.
QStringList texts(const std::vector<std::string> &strings)
{
    QStringList list;
    for (const std::string &string : strings)
        list << QString::fromStdString(string);
    return list;
}

} // namespace

JoinTexts joinTexts(const JoinInfo &join)
{
    JoinTexts shown;
    // The join happens even for an empty list, but its result is used only when there are
    // addresses.
    const QString addresses = texts(join.addresses).join(QStringLiteral(" or "));
    if (!join.addresses.empty()) {
        shown.headline = (join.thisMachineOnly ? QStringLiteral("Only this machine can join: %1, "
                                                                "port %2")
                                               : QStringLiteral("Join at %1, port %2"))
                             .arg(addresses)
                             .arg(join.port);
        // The note appears only when there is a game and its port differs from core::kGamePort. It
        // puts the client's fixed port first and the served one second.
        if (join.port != core::kGamePort)
            shown.portNote = QStringLiteral("The client connects to port %1 only, never to %2.")
                                 .arg(core::kGamePort)
                                 .arg(join.port);
    }
    // The page line does not depend on the headline. A replay that serves the page still gets this
    // line with no headline.
    if (!join.pageAddresses.empty())
        shown.page = (join.thisMachineOnly ? QStringLiteral("Watch in a browser on this machine: ")
                                           : QStringLiteral("Watch in a browser: ")) +
                     texts(join.pageAddresses).join(QStringLiteral(" or "));
    // The reason is shown after its prefix as given.
    if (!join.pageProblem.empty())
        shown.pageProblem =
            QStringLiteral("No live page: ") + QString::fromStdString(join.pageProblem);
    return shown;
}

QString joinSteps(const std::vector<std::string> &freeNumbers)
{
    const QStringList free = texts(freeNumbers);
    // With no free numbers the parenthesis is left out entirely. Otherwise it reads "is" after one
    // number and "are" after several.
    const QString which =
        free.isEmpty() ? QString()
                       : QStringLiteral(" (%1 %2 free)")
                             .arg(listedText(free),
                                  free.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    // The free-number note fills %1 just before ", and press". An empty note leaves the sentence
    // whole.
    return QStringLiteral("Type the address into the client's box, a number of your own into its "
                          "number box%1, and press \u201ccon\u201d.")
        .arg(which);
}

} // namespace views
