/*
 * Answers serial text commands by splitting a burst at blanks and trying, in this order, a fault
 * rule's code, the fixed answers and the commands with code of their own. Settings are read from
 * and written to the ModuleState given at construction. Nothing is sent or restarted here: the
 * reply carries the text and any reboot time for the caller to carry out.
 */
#include "sim/serialresponder.h"

#include "sim/dottedipv4.h"

#include "sim/faultrule.h"
#include "sim/modulestate.h"

#include <QRegularExpression>

namespace sim {

namespace {

// The module's answer texts by code, as its firmware numbers them.
constexpr const char* answerTexts[] = {
    "setup succeeded", "no this commod", "incorrect format", "incorrect network parameters",
    "no ram",          "no waveconfig",
};
// Upper bound for codes that come from fault rules; with the six texts above, 0 to 5 are usable.
constexpr int answerTextCount = int(sizeof answerTexts / sizeof answerTexts[0]);

QByteArray line(const QByteArray& text) { return text + "\r\n"; }
// Does no range check, so the code must be below answerTextCount.
QByteArray coded(int code) { return line(answerTexts[code]); }

// Fixed answers of the commands that take no argument.
struct FixedAnswer {
    const char* word;
    const char* answer; // null: computed
};
constexpr FixedAnswer fixedAnswers[] = {
    {"apdtemp", "apdtemp:35.5"},
    {"cputemp", "cputemp:455"},
    {"ldapdcfg", "setup succeeded"},
    {"savemerge", "setup succeeded"},
    {"rs232cali", "setup succeeded"},
};

} // namespace

SerialResponder::SerialResponder(ModuleState& state, quint16 listeningPort)
    : state(state), listeningPort(listeningPort) {}

// Trims before it looks for a blank, so a leading blank does not yield an empty word. A burst
// without arguments is its own word.
QByteArray SerialResponder::wordOf(const QByteArray& burst) {
    const QByteArray text = burst.trimmed();
    const int blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}

Reply SerialResponder::answer(const QByteArray& burst, const FaultRule* rule) {
    Reply reply;
    reply.timeoutMs = 500;
    // A terminal adds a line end; the program sends none.
    const QByteArray text = burst.trimmed();
    // Two blanks in a row make an empty part: "vlanid" and a number two blanks apart give three
    // parts and are refused with code 2.
    const QList<QByteArray> parts = text.split(' ');
    const QByteArray word = parts.value(0);
    // Returns before the command is carried out, so an ifconfig failed by a rule changes no
    // setting. A code outside the table is ignored and the command is answered as usual.
    if (rule && rule->action == FaultRule::Action::ErrorCode && rule->code >= 0 &&
        rule->code < answerTextCount) {
        reply.writes << coded(rule->code);
        return reply;
    }
    for (const FixedAnswer& fixed : fixedAnswers) {
        // With an argument these words match nothing further down and get code 1.
        if (word == fixed.word && parts.size() == 1) {
            reply.writes << line(fixed.answer);
            return reply;
        }
    }
    if (word == "ifconfig") {
        reply.writes << ifconfig(parts);
    } else if (word == "vlanid") {
        reply.writes << vlanid(parts);
    } else if (text == "wavelength") {
        reply.writes << line("wavelength:" + wavelengthList());
    } else if (text == "version") {
        reply.writes << line("version:" + state.version.toLatin1());
    } else if (text == "modulesn") {
        reply.writes << line(state.serial.toLatin1());
    } else if (text == "ipreset") {
        state.resetNetwork(listeningPort);
        reply.writes << coded(0);
        reply.note = "network defaults";
    } else if (text == "reboot") {
        // The text and the reboot time travel in one reply; the engine ties the reboot to the last
        // write, so the text leaves first.
        reply.writes << line("rebooting");
        reply.rebootMs = state.scenario().rebootMs;
        reply.note = "rebooting";
    } else {
        reply.writes << coded(1);
    }
    return reply;
}

QByteArray SerialResponder::wavelengthList() const {
    QByteArrayList numbers;
    for (quint32 nm : state.scenario().wavelengths)
        numbers << QByteArray::number(nm);
    return numbers.join(' ');
}

QByteArray SerialResponder::ifconfig(const QList<QByteArray>& parts) {
    if (parts.size() == 1) {
        const NetworkState& n = state.network;
        return line(n.ip.toLatin1() + ' ' + n.mask.toLatin1() + ' ' + n.gateway.toLatin1() +
                    " vlanid:" + n.vlan.toLatin1());
    }
    // The size test comes first because the other tests index up to part 6. All parts are checked
    // before any is stored, so a refused command leaves the network as it was.
    const bool wellFormed = parts.size() == 7 && parts[1] == "eth0" && parts[3] == "netmask" &&
                            parts[5] == "broadcast" && isDottedIpv4(parts[2]) &&
                            isDottedIpv4(parts[4]) && isDottedIpv4(parts[6]);
    if (!wellFormed)
        return coded(3);
    state.network.ip = QString::fromLatin1(parts[2]);
    state.network.mask = QString::fromLatin1(parts[4]);
    // The module keeps the broadcast address as its gateway.
    state.network.gateway = QString::fromLatin1(parts[6]);
    return coded(0);
}

QByteArray SerialResponder::vlanid(const QList<QByteArray>& parts) {
    if (parts.size() == 1)
        return line("vlanid = " + state.network.vlan.toLatin1());
    // One to three hex digits: "1F4" is stored and read back as typed, "1000" gets code 2.
    static const QRegularExpression hex("^[0-9A-Fa-f]{1,3}$");
    if (parts.size() != 2 || !hex.match(QString::fromLatin1(parts[1])).hasMatch())
        return coded(2);
    state.network.vlan = QString::fromLatin1(parts[1]);
    return coded(0);
}

} // namespace sim
