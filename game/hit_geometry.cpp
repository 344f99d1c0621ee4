// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/hit_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

// The work happens in the marker's frame, where its ellipse is the unit disc about the origin at
// the start, the disc's centre moves along `path`, and the target box is a parallelogram. The
// disc touches the parallelogram exactly when its centre lies within 1 of it: in the
// parallelogram itself, in the band within 1 of an edge measured square to that edge, or in the
// unit disc about a corner. Each of these nine pieces is convex, so the centre's first fraction
// in any of them is found in closed form, and the earliest of those is the first contact.

namespace game {

namespace {

// Offsets in the marker's frame stay below this, so that no product of two dot products
// overflows.
constexpr double kLargestOffset = 1e75;

Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}

Point operator-(Point a)
{
    return {-a.x, -a.y};
}

Point operator*(double k, Point a)
{
    return {k * a.x, k * a.y};
}

double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

Point perpendicular(Point a)
{
    return {-a.y, a.x};
}

double length(Point a)
{
    return std::hypot(a.x, a.y);
}

bool isModest(Point a)
{
    return std::abs(a.x) <= kLargestOffset && std::abs(a.y) <= kLargestOffset;
}

// Whole turns come off in degrees, where fmod is exact, so that a huge angle still turns by what
// it says.
double radiansOf(double angleDegrees)
{
    return std::fmod(angleDegrees, 360.0) * (std::numbers::pi / 180.0);
}

// A clockwise turn on screen.
class Turn {
public:
    explicit Turn(double angleDegrees)
        : cos_(std::cos(radiansOf(angleDegrees)))
        , sin_(std::sin(radiansOf(angleDegrees)))
    {
    }

    Point forward(Point v) const { return {v.x * cos_ - v.y * sin_, v.x * sin_ + v.y * cos_}; }
    Point back(Point v) const { return {v.x * cos_ + v.y * sin_, -v.x * sin_ + v.y * cos_}; }

private:
    double cos_;
    double sin_;
};

// Maps field offsets into the frame in which the marker's ellipse is the unit disc.
class MarkerFrame {
public:
    explicit MarkerFrame(const TurnedBox &marker)
        : turn_(marker.angleDegrees)
        , semiWidth_(marker.width / 2)
        , semiHeight_(marker.height / 2)
    {
    }

    Point map(Point offset) const
    {
        const Point unturned = turn_.back(offset);
        return {unturned.x / semiWidth_, unturned.y / semiHeight_};
    }

private:
    Turn turn_;
    double semiWidth_;
    double semiHeight_;
};

// The points p with |dot(normal, p) - middle| <= halfWidth.
struct Strip {
    Point normal;
    double middle;
    double halfWidth;
};

// Narrows [enter, exit] to the fractions t at which t * path lies in the strip; false when none
// is left.
bool narrowToStrip(Point path, const Strip &strip, double &enter, double &exit)
{
    const double rate = dot(strip.normal, path);
    const double low = strip.middle - strip.halfWidth;
    const double high = strip.middle + strip.halfWidth;
    if (rate == 0)
        return low <= 0 && 0 <= high;
    double lowAt = low / rate;
    double highAt = high / rate;
    if (lowAt > highAt)
        std::swap(lowAt, highAt);
    enter = std::max(enter, lowAt);
    exit = std::min(exit, highAt);
    return enter <= exit;
}

// The first fraction in [0, 1] at which t * path lies in both strips.
std::optional<double> entryIntoStrips(Point path, const Strip &first, const Strip &second)
{
    double enter = 0;
    double exit = 1;
    if (narrowToStrip(path, first, enter, exit) && narrowToStrip(path, second, enter, exit))
        return enter;
    return std::nullopt;
}

// The first fraction in [0, 1] at which t * path lies in the unit disc about centre.
std::optional<double> entryIntoUnitDisc(Point path, Point centre)
{
    const double outside = dot(centre, centre) - 1;
    if (outside <= 0)
        return 0.0;
    const double approach = dot(path, centre);
    if (approach <= 0)
        return std::nullopt;
    const double discriminant = approach * approach - dot(path, path) * outside;
    if (discriminant < 0)
        return std::nullopt;
    // The smaller root of |t * path - centre|^2 = 1, in the form that does not cancel.
    const double at = outside / (approach + std::sqrt(discriminant));
    if (at <= 1)
        return at;
    return std::nullopt;
}

// The first fraction at which t * path lies within 1 of the edge middle +- halfEdge, measured
// square to it. An edge of no length is its own corner, which the corner discs cover.
std::optional<double> entryIntoEdgeBand(Point path, Point middle, Point halfEdge)
{
    const double halfLength = length(halfEdge);
    if (halfLength == 0)
        return std::nullopt;
    const Point along = (1 / halfLength) * halfEdge;
    const Point square = perpendicular(along);
    return entryIntoStrips(path, {along, dot(along, middle), halfLength},
                           {square, dot(square, middle), 1});
}

// The first fraction at which t * path lies in the parallelogram centre + s * across + r * down,
// |s| <= 1, |r| <= 1. A flat one is all edge, which the edge bands cover.
std::optional<double> entryIntoParallelogram(Point path, Point centre, Point across, Point down)
{
    const double acrossLength = length(across);
    const double downLength = length(down);
    if (acrossLength == 0 || downLength == 0)
        return std::nullopt;
    const Point squareToDown = (1 / downLength) * perpendicular(down);
    const Point squareToAcross = (1 / acrossLength) * perpendicular(across);
    return entryIntoStrips(
        path, {squareToDown, dot(squareToDown, centre), std::abs(dot(squareToDown, across))},
        {squareToAcross, dot(squareToAcross, centre), std::abs(dot(squareToAcross, down))});
}

} // namespace

std::optional<double> firstContact(const TurnedBox &marker, Point markerEnd,
                                   const TurnedBox &target)
{
    const MarkerFrame frame(marker);
    const Turn targetTurn(target.angleDegrees);
    const Point path = frame.map(markerEnd - marker.topLeft);
    const Point centre =
        frame.map(target.topLeft - marker.topLeft +
                  0.5 * Point{target.width - marker.width, target.height - marker.height});
    const Point across = frame.map(targetTurn.forward({target.width / 2, 0}));
    const Point down = frame.map(targetTurn.forward({0, target.height / 2}));
    // Also rejects what is not finite, and a marker without area, whose frame has no finite map.
    if (!isModest(path) || !isModest(centre) || !isModest(across) || !isModest(down))
        return std::nullopt;

    std::optional<double> earliest = entryIntoParallelogram(path, centre, across, down);
    const auto consider = [&earliest](std::optional<double> at) {
        if (at && (!earliest || *at < *earliest))
            earliest = at;
    };
    for (const Point side : {across, -across}) {
        consider(entryIntoEdgeBand(path, centre + side, down));
        consider(entryIntoUnitDisc(path, centre + side + down));
        consider(entryIntoUnitDisc(path, centre + side - down));
    }
    for (const Point side : {down, -down})
        consider(entryIntoEdgeBand(path, centre + side, across));
    return earliest;
}

} // namespace game
