// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/fd.h"

#include <QtTest>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using descriptors::Fd;

namespace {

bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// Both ends of a fresh pipe, each owned by nobody yet.
std::pair<int, int> pipeEnds()
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        qFatal("cannot make a pipe");
    return {ends[0], ends[1]};
}

} // namespace

class FdTest : public QObject {
    Q_OBJECT

private slots:
    void closesWhatItOwnsOnce();
    void moveHandsOwnershipOver();
};

void FdTest::closesWhatItOwnsOnce()
{
    const auto [a, b] = pipeEnds();
    {
        const Fd owner(a);
        QCOMPARE(owner.get(), a);
        QVERIFY(bool(owner));
    }
    QVERIFY(!isOpen(a));

    Fd owner(b);
    owner.close();
    QVERIFY(!isOpen(b));
    QVERIFY(!owner);
    QCOMPARE(owner.get(), -1);
    // A second close, and the destructor after it, must not close a descriptor that has since
    // been given the same number.
    const auto [c, d] = pipeEnds();
    const Fd others[] = {Fd(c), Fd(d)};
    owner.close();
    QVERIFY(isOpen(c) && isOpen(d));
}

void FdTest::moveHandsOwnershipOver()
{
    const auto [a, b] = pipeEnds();
    Fd first(a);
    Fd second(std::move(first));
    QVERIFY(!first);
    QCOMPARE(second.get(), a);
    QVERIFY(isOpen(a));

    Fd third(b);
    third = std::move(second);
    QVERIFY2(!isOpen(b), "the descriptor held before the move assignment is closed");
    QVERIFY(!second);
    QCOMPARE(third.get(), a);
    QVERIFY(isOpen(a));

    Fd &same = third;
    third = std::move(same);
    QCOMPARE(third.get(), a);
    QVERIFY(isOpen(a));

    third = Fd();
    QVERIFY(!isOpen(a));
}

QTEST_GUILESS_MAIN(FdTest)
#include "tst_fd.moc"
