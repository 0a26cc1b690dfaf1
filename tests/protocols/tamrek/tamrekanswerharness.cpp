/*
 * Runs one byte string through the TAMREK answer parser and aborts when a rule is broken. The
 * header bytes choose the request state, the remainder is split, and the parts are parsed in order
 * on one protocol object that outlives the call. tamrekAnswerInput() writes the header that
 * tamrekAnswerHarness() reads; both use the same tables, so the two must change together.
 */
#include "tamrekanswerharness.h"

#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/serialwords.h"
#include "protocols/tamrek/tamrek_protocol.h"
#include "tests/support/quietmessages.h"

#include <QList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t headerSize = 5;
// The header holds a position in this list, not the interval itself: byte value 2 means interval
// 5.
constexpr quint32 intervals[] = {0, 1, 5};
constexpr quint32 modeCount = 4;
constexpr quint32 kindCount = 3;
constexpr quint32 queryCount = 3;
// One past the serial words, so the path for a key without a word is reached.
constexpr quint32 keyCount = SerialWords::count + 1;
constexpr quint32 unknownId = 0x12345678;
constexpr int displayedBytes = 256;

// The order is part of the input layout. Adding an accepted id moves the keys behind it, and
// stored inputs then select other codes.
const QVector<quint32>& codes() {
    static const QVector<quint32> list = [] {
        QVector<quint32> filled(std::begin(TamrekIds::accepted), std::end(TamrekIds::accepted));
        for (quint32 key = 0; key < keyCount; ++key)
            filled.append(key);
        filled.append(unknownId);
        return filled;
    }();
    return list;
}

TAMREK_Protocol& sharedProtocol() {
    // About 290 KiB, so on the heap; made once and reused, so state left by one input meets the
    // next, as on a real link.
    static TAMREK_Protocol* const protocol = new TAMREK_Protocol;
    return *protocol;
}

// Comparing a QByteArray with a C string compares the text, not the addresses.
bool knownModelName(const QByteArray& name) {
    return std::any_of(std::begin(ModelNames::known), std::end(ModelNames::known),
                       [&name](const char* known) { return name == known; });
}

// A count equal to the capacity is a full buffer and is allowed.
bool countsWithinBuffers(const TAMREK_Protocol& p) {
    return p.result.sampleCount <= TK_param::ResultTyp::capacity &&
           p.resultKind1.sampleCount <= TK_param::ResultKind1Typ::capacity &&
           p.trace.sampleCount <= TK_param::TraceTyp::capacity &&
           p.traceKind1.sampleCount <= TK_param::TraceKind1Typ::capacity;
}

} // namespace

QVector<int> tamrekAnswerHarness(const uint8_t* data, size_t size) {
    if (size < headerSize)
        return {};
    TAMREK_Protocol& protocol = sharedProtocol();
    // Needs a name to live until the return; an unnamed temporary would end on this line.
    const QuietMessages quiet;

    const QVector<quint32>& list = codes();
    protocol.current.mode = data[0] % modeCount;
    protocol.current.interval = intervals[data[1] % std::size(intervals)];
    protocol.moduleKind = int(data[2] % kindCount);
    protocol.current.code = list[int(data[3] % quint32(list.size()))];
    protocol.current.query = data[4] % queryCount;
    const QByteArray answer(reinterpret_cast<const char*>(data + headerSize),
                            int(size - headerSize));

    const QList<QByteArray> parts = TAMREK_Protocol::splitFrames(answer);
    int joined = 0;
    bool partsJoin = true;
    QVector<int> results;
    for (const QByteArray& part : parts) {
        // The size test comes first, so memcmp() never reads past the answer: with 6 of 10 bytes
        // joined, a part of 5 is refused unread.
        partsJoin = partsJoin && part.size() <= answer.size() - joined &&
                    std::memcmp(answer.constData() + joined, part.constData(),
                                size_t(part.size())) == 0;
        joined += part.size();
        const int result = protocol.parseAnswer(part);
        if (result < 0 || result > 5)
            std::abort();
        results.append(result);
    }
    // The window shows the text of frames it sends, which are small; a whole answer's text
    // would cost more than its parse.
    protocol.displayText(answer.left(displayedBytes));
    protocol.errorText();

    // The total is compared as well, because a lost tail leaves each earlier part matching.
    if (parts.isEmpty() || !partsJoin || joined != answer.size() || !countsWithinBuffers(protocol) ||
        !knownModelName(protocol.modelName()))
        std::abort();
    return results;
}

QVector<quint32> tamrekHarnessCodes() { return codes(); }

QByteArray tamrekAnswerInput(quint32 mode, quint32 interval, int moduleKind, quint32 code,
                             quint32 query, const QByteArray& answer) {
    const auto intervalAt = std::find(std::begin(intervals), std::end(intervals), interval);
    const int codeAt = codes().indexOf(code);
    // Refused here because the harness would wrap such values: mode 4 would quietly be read as
    // mode 0.
    if (mode >= modeCount || intervalAt == std::end(intervals) || moduleKind < 0 ||
        quint32(moduleKind) >= kindCount || codeAt < 0 || query >= queryCount)
        return QByteArray();
    QByteArray input;
    input.append(char(mode))
        .append(char(std::distance(std::begin(intervals), intervalAt)))
        .append(char(moduleKind))
        .append(char(codeAt))
        .append(char(query));
    return input + answer;
}
