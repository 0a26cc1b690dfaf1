/*
 * Tests how TAMREK_Protocol cuts an answer of several glued frames into pieces, and how
 * parseAnswer reads those pieces one after another. Splitting is compared with hand-written pieces
 * and with a slower reference splitter, which also judges thousands of random broken answers. The
 * handling tests feed pieces in order to one protocol object, since each call may change its
 * state. The last test cuts sample frames at every length and checks that results and sample
 * counts stay within their limits.
 */
#include "protocols/tamrek/framelayout.h"
#include "protocols/tamrek/framesplitter.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/tamrek_protocol.h"
#include "tests/protocols/tamrek/tkframe.h"

#include <QtTest>

#include <QRandomGenerator>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

const QByteArray navro("NavroOtdr-5200X");
const QByteArray pd("PD-OTDR-MODULE");
const QByteArray qex("QEX-OTDR-MODULE");

// The first word appears as "WorkMode:2" in the status text, and the second is checked as
// workStatus[1].
const QVector<quint32> statusWords{2, 1550, 30000, 640, 15, 7};

// The sample count is the fourteenth word, at index 13, and need not agree with the samples the
// frame carries.
QVector<quint32> resultWords(quint32 count) {
    QVector<quint32> words(13, 1);
    words.append(count);
    return words;
}

using Pieces = QList<QByteArray>;

// Gluing the pieces again must give the answer back, which shows that no byte was lost or doubled.
QByteArray joined(const Pieces& pieces) {
    QByteArray all;
    for (const QByteArray& piece : pieces)
        all += piece;
    return all;
}

// The splitter as it was before its name search became linear: every piece searched the rest of
// the answer for each name. Kept as the oracle the linear one must match piece for piece.
Pieces referenceSplit(const QByteArray& answer) {
    // Gives the nearest start of a model name at or after from, or the size of the answer when
    // there is none, so the last piece then runs to the end.
    const auto nextName = [&answer](int from) {
        int nearest = answer.size();
        if (from >= answer.size())
            return nearest;
        // Each name has to be tried and the lowest position kept, because the order of the list
        // says nothing about the order in the answer.
        for (const char* name : ModelNames::known) {
            const int found = answer.indexOf(name, from);
            if (found >= 0 && found < nearest)
                nearest = found;
        }
        return nearest;
    };
    // A frame ends where its length field says if that is believable, otherwise at the next model
    // name.
    const auto frameEnd = [&](int start) {
        // The four bytes of the field must be present. The difference is negative for a very short
        // tail, and the signed comparison then skips the field.
        if (answer.size() - (start + FrameLayout::lengthOffset) >= 4) {
            quint32 length = 0;
            // Copied and not read through a pointer, because the field may lie at an unaligned
            // address.
            std::memcpy(&length, answer.constData() + start + FrameLayout::lengthOffset, 4);
            length = qFromLittleEndian(length);
            // Kept unsigned so that a length of 0xffffffff compares as huge and is refused; as an
            // int it would be -1.
            const quint32 left = quint32(answer.size() - start);
            // The upper bound also keeps the conversion to int below within range.
            if (length >= quint32(FrameLayout::idEnd) && length <= left) {
                const int end = start + int(length);
                // A length in range is still not enough: the frame must end at the end of the
                // answer or where another name begins. A length of 50 that lands inside a longer
                // frame fails here and leads to the name search.
                if (end == answer.size() || FrameSplitter::nameAt(answer, end) >= 0)
                    return end;
            }
        }
        // The search starts behind the frame's own name; from start itself it would find that name
        // again and the loop would not advance.
        return nextName(start + FrameLayout::nameSize);
    };
    // Text, an empty answer, or a frame behind other bytes is handed on whole. Names further in
    // are not looked for.
    if (FrameSplitter::nameAt(answer, 0) < 0)
        return {answer};
    Pieces pieces;
    for (int start = 0; start < answer.size();) {
        const int end = frameEnd(start);
        pieces.append(answer.mid(start, end - start));
        start = end;
    }
    return pieces;
}

// Frames of every model name glued in a random order, some with a broken length field, some cut
// short, some with junk or a bare name between them.
QByteArray randomBrokenAnswer(QRandomGenerator& random) {
    const QByteArray names[] = {navro, pd, qex};
    QByteArray answer;
    // The upper bound is exclusive, so there are 1 to 7 frames, each with 0 to 5 samples.
    const int frames = random.bounded(1, 8);
    for (int i = 0; i < frames; ++i) {
        const QByteArray& name = names[random.bounded(3)];
        QVector<quint16> samples(random.bounded(6));
        for (quint16& sample : samples)
            sample = quint16(random.bounded(0x10000));
        // Left unset, tkFrame writes the true length. About one frame in three gets another value,
        // half of them below 200, near real frame sizes, and half drawn from the full 32 bits.
        std::optional<quint32> lengthField;
        if (random.bounded(3) == 0)
            lengthField = random.bounded(2) ? random.bounded(200u) : random.generate();
        QByteArray frame = tkFrame(name, 0x90000001, {quint32(samples.size())}, samples,
                                   lengthField);
        // Two of the five draws leave the frame whole. A cut may take the entire frame or nothing,
        // and the junk is one byte value repeated 1 to 19 times.
        switch (random.bounded(5)) {
        case 0: frame.truncate(random.bounded(frame.size() + 1)); break;
        case 1: frame += QByteArray(random.bounded(1, 20), char(random.bounded(256))); break;
        case 2: frame += names[random.bounded(3)]; break;
        default: break;
        }
        answer += frame;
    }
    return answer;
}

} // namespace

class TestSplit : public QObject {
    Q_OBJECT

private slots:
    void init() { ProtocolBase::lastAnswer.clear(); }

    void piecesOfAnAnswer_data();
    void piecesOfAnAnswer();
    void gluedStatusAndResultBothHandled();
    void gluedAckAfterStatusReported();
    void unsplitAnswerReadsFirstFrameOnly();
    void randomBrokenAnswersSplitAsBefore();
    void everyCutOfEveryFrameStaysInBounds_data();
    void everyCutOfEveryFrameStaysInBounds();
};

void TestSplit::piecesOfAnAnswer_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Pieces>("expected");

    const QByteArray status = tkFrame(navro, 0x90000005, statusWords);
    const QByteArray result = tkFrame(navro, 0x90000000, resultWords(3), {1, 2, 3});
    const QByteArray trace1 = tkFrame(navro, 0x90000001, {2}, {10, 20});
    const QByteArray trace2 = tkFrame(navro, 0x90000001, {1}, {30});

    QTest::newRow("status then result") << status + result << Pieces{status, result};
    QTest::newRow("two traces then status")
        << trace1 + trace2 + status << Pieces{trace1, trace2, status};

    // 0 is below the smallest frame length, so the end comes from the name search. This and the
    // next four lengths each leave the broken frame whole and the status behind it intact.
    const QByteArray zeroLength = tkFrame(navro, 0x90000001, {2}, {10, 20}, 0u);
    QTest::newRow("length field 0 splits at the next name")
        << zeroLength + status << Pieces{zeroLength, status};
    const QByteArray tooLong = tkFrame(navro, 0x90000001, {2}, {10, 20}, 5000u);
    QTest::newRow("length field beyond the answer splits at the next name")
        << tooLong + status << Pieces{tooLong, status};
    const QByteArray belowId = tkFrame(navro, 0x90000001, {2}, {10, 20}, 20u);
    QTest::newRow("length field shorter than a frame splits at the next name")
        << belowId + status << Pieces{belowId, status};
    // No model name starts 50 bytes into this frame, so the length is not used.
    const QByteArray midFrame = tkFrame(navro, 0x90000001, {2}, {10, 20}, 50u);
    QTest::newRow("length field landing inside a frame splits at the next name")
        << midFrame + status << Pieces{midFrame, status};
    const QByteArray huge = tkFrame(navro, 0x90000001, {2}, {10, 20}, 0xffffffffu);
    QTest::newRow("length field at its maximum") << huge + status << Pieces{huge, status};

    // The length points at the stray bytes, which are neither a name nor the end, and the search
    // finds no further name. They therefore stay with the frame.
    QTest::newRow("frame and 4 stray bytes stay one")
        << status + QByteArray("\x01\x02\x03\x04", 4) << Pieces{status + "\x01\x02\x03\x04"};
    const QByteArray other = tkFrame(pd, 0xa0000000, {0});
    QTest::newRow("two model names") << status + other << Pieces{status, other};
    const QByteArray third = tkFrame(qex, 0x10000004);
    QTest::newRow("three model names") << other + third + status << Pieces{other, third, status};

    // Samples that spell a model name must not cut a frame whose length field is right.
    QByteArray spelled = qex + '\0';
    // The name has 15 letters; with the added zero it makes 16 bytes, or exactly eight samples.
    QVector<quint16> spelledSamples;
    for (int i = 0; i < spelled.size(); i += 2)
        spelledSamples.append(quint16(uchar(spelled[i]) | uchar(spelled[i + 1]) << 8));
    // Each pair is packed with its low byte first: 'Q' 0x51 and 'E' 0x45 give 0x4551, whose
    // little-endian bytes spell "QE" again.
    const QByteArray spelling =
        tkFrame(navro, 0x90000001, {quint32(spelledSamples.size())}, spelledSamples);
    QTest::newRow("name inside the samples") << spelling + status << Pieces{spelling, status};

    QTest::newRow("text") << QByteArray("apdtemp:35.5\r\n") << Pieces{"apdtemp:35.5\r\n"};
    QTest::newRow("time out") << QByteArray("time out") << Pieces{"time out"};
    QTest::newRow("empty answer") << QByteArray() << Pieces{QByteArray()};
    // Without a name at the very front there is no split, although a complete frame follows.
    QTest::newRow("bytes before a frame") << "xx" + status << Pieces{"xx" + status};
    QTest::newRow("bare model name") << navro << Pieces{navro};
    // 18 bytes end before the length field is complete, so the piece runs to the end of the
    // answer.
    QTest::newRow("frame cut inside its length field")
        << status.left(18) << Pieces{status.left(18)};
}

void TestSplit::piecesOfAnAnswer() {
    QFETCH(QByteArray, answer);
    QFETCH(Pieces, expected);

    const Pieces pieces = TAMREK_Protocol::splitFrames(answer);
    // Compared first, so that lost bytes show up as such before the places of the cuts are judged.
    QCOMPARE(joined(pieces), answer);
    QCOMPARE(pieces, expected);
    QCOMPARE(pieces, referenceSplit(answer));
}

void TestSplit::randomBrokenAnswersSplitAsBefore() {
    // A fixed seed gives the same 3000 answers in each run, so a failure can be repeated.
    QRandomGenerator random(23);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray answer = randomBrokenAnswer(random);
        QCOMPARE(TAMREK_Protocol::splitFrames(answer), referenceSplit(answer));
    }
}

void TestSplit::gluedStatusAndResultBothHandled() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->current = Command{0x10000005, 500, 1, 0, 1, {}};
    const QByteArray answer = tkFrame(navro, 0x90000005, statusWords) +
                              tkFrame(navro, 0x90000000, resultWords(3), {7, 8, 9});

    const Pieces pieces = TAMREK_Protocol::splitFrames(answer);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(protocol->parseAnswer(pieces[0]), ProtocolBase::ResultOK);
    QCOMPARE(protocol->workStatus[1], 1550u);
    // The same object reads the second piece: having taken the status must not keep it from taking
    // the result.
    QCOMPARE(protocol->parseAnswer(pieces[1]), ProtocolBase::ResultOK);
    QCOMPARE(protocol->result.sampleCount, 3u);
    QCOMPARE(protocol->result.samples[2], quint16(9));
}

void TestSplit::gluedAckAfterStatusReported() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    protocol->current = Command{0x10000005, 500, 1, 0, 1, {}};
    const QByteArray answer =
        tkFrame(navro, 0x90000002, statusWords) + tkFrame(navro, 0xa0000000, {19});

    const Pieces pieces = TAMREK_Protocol::splitFrames(answer);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(protocol->parseAnswer(pieces[0]), ProtocolBase::ResultOK);
    // Has to be checked before the second piece is read, because that call replaces lastAnswer.
    QVERIFY(ProtocolBase::lastAnswer.startsWith("WorkMode:2\n"));
    QCOMPARE(protocol->parseAnswer(pieces[1]), ProtocolBase::DeviceError);
    QCOMPARE(ProtocolBase::lastAnswer, QByteArray("Code:19 STATE_CODE_OTDR_BUSY_MEASURE"));
}

void TestSplit::unsplitAnswerReadsFirstFrameOnly() {
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    // Mode 0, so nothing is in flight and the frame is read by its own id.
    protocol->current = Command{0x10000005, 500, 1, 0, 0, {}};
    QVector<quint16> ten;
    for (quint16 i = 0; i < 10; ++i)
        ten.append(quint16(100 + i));
    // The trace announces 100 samples but carries 10, and a second frame follows directly. Reading
    // on for the announced count would take that frame's bytes as samples.
    const QByteArray answer =
        tkFrame(navro, 0x90000001, {100}, ten) + tkFrame(navro, 0x90000002, statusWords);

    QCOMPARE(protocol->parseAnswer(answer), ProtocolBase::ResultOK);
    // The count is limited by the frame's own end, to 10. Sample 10 and the status word stay 0,
    // which shows that nothing of the second frame was read.
    QCOMPARE(protocol->trace.sampleCount, 10u);
    QCOMPARE(protocol->trace.samples[9], quint16(109));
    QCOMPARE(protocol->trace.samples[10], quint16(0));
    QCOMPARE(protocol->workStatus[1], 0u);
}

void TestSplit::everyCutOfEveryFrameStaysInBounds_data() {
    // There is no column for an expected result: the test checks limits that hold for each cut,
    // whatever the frame means.
    QTest::addColumn<QByteArray>("answer");

    // In the kind 1 layout sixteen words come before the sample count, so the count is at index 16
    // and not 13.
    QVector<quint32> kind1Head(16, 3);
    const auto add = [](const char* name, const QByteArray& answer) {
        QTest::newRow(name) << answer;
    };
    add("state code", tkFrame(navro, 0xa0000000, {19}));
    add("address set", tkFrame(navro, 0x10000002, {0}));
    add("status", tkFrame(navro, 0x90000002, statusWords));
    add("poll answer", tkFrame(navro, 0x10000005, statusWords));
    add("result", tkFrame(navro, 0x90000000, resultWords(4), {1, 2, 3, 4}));
    add("result in header id", tkFrame(navro, 0x20000000, resultWords(4), {1, 2, 3, 4}));
    add("kind 1 result", tkFrame(pd, 0x90000000, kind1Head + QVector<quint32>{2}, {5, 6}));
    add("trace", tkFrame(navro, 0x90000001, {3}, {1, 2, 3}));
    add("kind 1 trace", tkFrame(pd, 0x90000001, kind1Head + QVector<quint32>{2}, {5, 6}));
    add("start answer", tkFrame(navro, 0x10000000, {1, 2}));
    add("stop answer", tkFrame(navro, 0x10000001, {2}));
    add("unread id", tkFrame(qex, 0x91000000));
    add("unknown id", tkFrame(navro, 0x12345678, {1}));
    add("glued status and result", tkFrame(navro, 0x90000005, statusWords) +
                                       tkFrame(navro, 0x90000000, resultWords(2), {1, 2}));
    // In bytes this count is beyond 32 bits: two bytes for each sample would wrap to 0xfffffffe.
    add("announced more than sent", tkFrame(navro, 0x90000000, resultWords(0xffffffff), {1}));
}

void TestSplit::everyCutOfEveryFrameStaysInBounds() {
    QFETCH(QByteArray, answer);

    // One object serves all cuts of a row, so each piece also meets the state left by those before
    // it.
    const auto protocol = std::make_unique<TAMREK_Protocol>();
    // Four frame codes and the serial key 5, so each cut is also read while a text answer is
    // expected.
    const quint32 codes[] = {0x10000005, 0x10000003, 0x90000001, 0x10000000, 5};
    for (int kind = 0; kind < 3; ++kind) {
        protocol->moduleKind = kind;
        // Both ends are included: size 0 is the empty answer and the last one the uncut frame.
        for (int size = 0; size <= answer.size(); ++size) {
            const QByteArray cut = answer.left(size);
            const Pieces pieces = TAMREK_Protocol::splitFrames(cut);
            QCOMPARE(joined(pieces), cut);
            for (quint32 mode : {0u, 1u, 3u}) {
                for (quint32 code : codes) {
                    // Set again for each code because parseAnswer may change the current command,
                    // but not between the pieces of one answer, which follow each other as they
                    // would in use.
                    protocol->current = Command{code, 500, code == 5 ? 0u : 1u, 1, mode, {}};
                    for (const QByteArray& piece : pieces) {
                        const int result = protocol->parseAnswer(piece);
                        // 0 to 5 is the whole range of results; on failure the message gives the
                        // length of the cut.
                        QVERIFY2(result >= 0 && result <= 5, qPrintable(QString::number(size)));
                    }
                    // Both counts are checked after each answer, since a count above capacity
                    // would let later readers run past the sample arrays.
                    QVERIFY(protocol->trace.sampleCount <= TK_param::TraceTyp::capacity);
                    QVERIFY(protocol->result.sampleCount <= TK_param::ResultTyp::capacity);
                    // Called for their reading alone, the returned texts are dropped. displayText
                    // gets the whole cut answer, not the single pieces.
                    protocol->displayText(cut);
                    protocol->errorText();
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestSplit)
#include "tst_split.moc"
