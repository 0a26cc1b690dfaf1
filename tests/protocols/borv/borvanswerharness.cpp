#include "borvanswerharness.h"

#include "protocols/borv/borv_protocol.h"
#include "tests/support/quietmessages.h"

#include <QtGlobal>

#include <cstdlib>

namespace {

constexpr size_t headerSize = 3;
constexpr qint32 sixFieldMinf = 6;
constexpr qint32 eightFieldMinf = 8;

// Through one wide type: the 16-bit count can never pass its limit, and a compiler says so.
bool exceeds(quint64 value, quint64 limit) { return value > limit; }

BORV_Protocol& sharedProtocol() {
    // Made once and reused, so state left by one input meets the next, as on a real link.
    static BORV_Protocol* const protocol = new BORV_Protocol;
    return *protocol;
}

} // namespace

int borvAnswerHarness(const uint8_t* data, size_t size) {
    if (size < headerSize)
        return -1;
    BORV_Protocol& protocol = sharedProtocol();
    const QuietMessages quiet;

    protocol.current.code = data[0];
    protocol.current.query = data[1] % 3;
    protocol.checkRecords.minf.code = (data[2] & 1) ? sixFieldMinf : eightFieldMinf;
    const QByteArray answer(reinterpret_cast<const char*>(data + headerSize),
                            int(size - headerSize));

    const int result = protocol.parseAnswer(answer);
    protocol.lastErrorCode();
    protocol.errorText();
    protocol.checkUserCommand(answer);

    const param::DAT_Typ& trace = protocol.checkRecords.dat;
    if (result < 0 || result > 5 ||
        exceeds(protocol.checkRecords.getfile.length, param::GETFILE_Typ::capacity) ||
        exceeds(trace.trace32.count, param::DAT_Typ::Trace32Typ::capacity) ||
        exceeds(trace.trace16.count, param::DAT_Typ::Trace16Typ::capacity))
        std::abort();
    return result;
}

QByteArray borvAnswerInput(quint8 code, quint8 queryFlag, bool sixFieldMinf,
                           const QByteArray& answer) {
    QByteArray input;
    input.append(char(code)).append(char(queryFlag)).append(char(sixFieldMinf ? 1 : 0));
    return input + answer;
}
