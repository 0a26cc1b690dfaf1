#ifndef KESTRANE_LINK_ANSWERDEADLINE_H
#define KESTRANE_LINK_ANSWERDEADLINE_H

#include "link/answerbound.h"

#include <QByteArray>

// How long one answer may take from its first byte, by one premise for every link: a legal
// answer at the slowest rate the links allow, pausing just under its idle gap, is never cut.
class AnswerDeadline {
public:
    // The largest legal answer is the BORV GETFILE answer: a 1 MiB file, its 4-byte length, the
    // word and separators. The spare room also holds several TAMREK frames glued in one gap.
    static constexpr qint64 maxAnswerSize = 1048576 + 65536;
    // The slowest rate assumed for a legal answer on TCP (a slow network or router) and USB; a
    // serial link sets its own from the baud rate.
    static constexpr qint64 tcpByteRate = 100000;
    // The slowest rate of any link: 9,600 baud, the lowest the port box offers, also on TCP,
    // where a serial bridge may sit behind the adapter.
    static constexpr qint64 slowestByteRate = 960;
    // Pauses just under the idle gap that a legal answer of known size is allowed on top of
    // its bytes at the slowest rate.
    static constexpr int legalPauses = 4;

    int answerTimeout = 500;
    int idleGap = 50;
    // The slowest rate at which the link carries a legal answer, in bytes per second.
    qint64 byteRate = tcpByteRate;
    // The rate of the floor; slowestByteRate but in tests.
    qint64 floorRate = slowestByteRate;
    // The largest legal answer of the command, AnswerBound::none when only the size limit
    // bounds it.
    qint64 answerBound = AnswerBound::none;
    // Reads the size the answer's head declares, when the command's answer has one.
    AnswerSizer sizer = nullptr;

    // The pace of one command's answers at the link's default rates.
    static AnswerDeadline forCommand(int answerTimeout, int idleGap,
                                     qint64 answerBound = AnswerBound::none,
                                     AnswerSizer sizer = nullptr);

    // Before the head has come: the bound (or the size limit) at the link's rate plus the
    // time-out, and for a known bound at least the floor for it.
    qint64 beforeHead() const;
    // Once the answer holds `answer`: at least beforeHead(), and the floor for the size its head
    // declares, capped by the size limit.
    qint64 after(const QByteArray& answer) const;
    // The bytes at the slowest rate, the legal pauses and the time-out.
    qint64 floorFor(qint64 bytes) const;

    static int clampedMs(qint64 ms);
};

#endif
