/*
 * Turns commands for the TAMREK module into binary frames or serial words, and its answers back
 * into records, a text in lastAnswer and a ParseResult. parseAnswer() cuts the answer to its first
 * frame and decides whether it belongs to the command in current; dispatch() then picks a parser
 * by frame id or serial key. A frame that answers something else goes through readPushedFrame(),
 * which saves current and previous, and resumeCommand() must put them back before the next answer
 * is read. Frames are built with headerModelName, which checkHeader() switches when a frame names
 * another model.
 */
#include "protocols/tamrek/tamrek_protocol.h"

#include "protocols/tamrek/answertexts.h"
#include "protocols/tamrek/commandids.h"
#include "protocols/tamrek/framelayout.h"
#include "protocols/tamrek/framereader.h"
#include "protocols/tamrek/framesplitter.h"
#include "protocols/tamrek/framewriter.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/resultfields.h"
#include "protocols/tamrek/serialwords.h"
#include "protocols/tamrek/tamreklog.h"

#include <algorithm>
#include <cstring>

namespace {

// The two values of a serial command's flag. The parsers compare current.query with them, and
// buildIfconfig() and buildVlanid() return nothing to send for any other value.
constexpr quint32 settingFlag = 0;
constexpr quint32 queryFlag = 1;

constexpr quint32 heartbeatTimeout = 500;
// Stands in a command's interval member, which tells the kind of command here and not a time: 1 is
// a binary frame, 0 a serial text, and errorText() knows no other.
constexpr quint32 frameCommandType = 1;
// Neither 0 nor 2, so parseAnswer() treats a current command of this mode as one that still waits
// for its answer.
constexpr quint32 heartbeatMode = 3;

// Both start frames begin with these twelve words, so a change of order here changes the short and
// the long form alike.
void writeStartWords(FrameWriter& writer, const TK_param::StartMeasureTyp& record) {
    writer.word(record.otdrMode);
    writer.word(record.word1);
    writer.word(0); // reserved
    writer.word(record.dataRefresh);
    writer.word(record.refreshPeriod);
    writer.word(record.wavelength);
    writer.word(record.range);
    writer.word(record.pulseWidth);
    writer.word(record.measureTime);
    writer.real(record.ior);
    writer.real(record.endThreshold);
    writer.real(record.lossThreshold);
}

// Searches the whole field and nothing beyond it, so a text that fills the field without a NUL is
// noticed instead of being read past its end.
bool hasNul(const char* field) {
    return std::memchr(field, '\0', TK_param::SetIpTyp::fieldSize) != nullptr;
}

template <std::size_t N> bool listed(const quint32 (&ids)[N], quint32 id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Ids the module sends of its own accord. While one of them is the current code, a frame with
// an unknown id is no answer to anything and is not read as one.
constexpr quint32 ownInitiative[] = {
    TamrekIds::Result,         TamrekIds::TraceData,
    TamrekIds::WorkStatus,     TamrekIds::WorkStatusMeasuring,
    TamrekIds::ResultInHeader, TamrekIds::Unread11000001,
    TamrekIds::Unread91000000, TamrekIds::StateAck,
};

// Commands the module answers under their own id. Such a frame while another command is
// current is an answer that came again (to a repeat the link sent after a late first answer).
constexpr quint32 answeredUnderOwnId[] = {
    TamrekIds::StartMeasure, TamrekIds::CancelMeasure,    TamrekIds::SetIP,
    TamrekIds::Heartbeat,    TamrekIds::SetMeasureParams, TamrekIds::SetResetPeriod,
};

// Frames that report on a command without becoming the command an answer belongs to.
constexpr quint32 notRemembered[] = {
    TamrekIds::AckFrame,       TamrekIds::StateAck,
    TamrekIds::CheckMeaStatus, TamrekIds::WorkStatusMeasuring,
    TamrekIds::Result,         TamrekIds::TraceData,
    TamrekIds::Heartbeat,
};

// What dispatchFrame() does with a frame, kept apart from the id so that several ids can share one
// parser. Empty clears lastAnswer while None leaves it as it was. StartPayload differs from
// Payload only in that it needs a module kind of 0 or 1.
enum class FrameAction { StateCode, WorkStatus, Result, Trace, StartPayload, Payload, Empty, None };

struct FrameRow {
    quint32 id;
    FrameAction action;
};

// An id without a row ends as Unkonwn in dispatchFrame(), so an id added to TamrekIds::accepted
// needs its row here too.
constexpr FrameRow frameActions[] = {
    {TamrekIds::StateAck, FrameAction::StateCode},
    {TamrekIds::SetIP, FrameAction::StateCode},
    {TamrekIds::SetMeasureParams, FrameAction::StateCode},
    {TamrekIds::SetResetPeriod, FrameAction::StateCode},
    {TamrekIds::WorkStatus, FrameAction::WorkStatus},
    {TamrekIds::WorkStatusMeasuring, FrameAction::WorkStatus},
    {TamrekIds::CheckMeaStatus, FrameAction::WorkStatus},
    {TamrekIds::Result, FrameAction::Result},
    {TamrekIds::ResultInHeader, FrameAction::Result},
    {TamrekIds::TraceData, FrameAction::Trace},
    {TamrekIds::StartMeasure, FrameAction::StartPayload},
    {TamrekIds::CancelMeasure, FrameAction::Payload},
    {TamrekIds::Heartbeat, FrameAction::Empty},
    {TamrekIds::Unread11000001, FrameAction::Empty},
    {TamrekIds::Unread91000000, FrameAction::Empty},
    {TamrekIds::AckFrame, FrameAction::None},
};

// Echo is for words whose answer has no fields to take apart: the raw text becomes lastAnswer and
// the result is ResultOK.
enum class TextAction { Ifconfig, Vlanid, Echo, Version, Apdtemp, Cputemp, Wavelength, Modulesn };

// By serial key.
constexpr TextAction textActions[] = {
    TextAction::Ifconfig, TextAction::Vlanid,  TextAction::Echo,    TextAction::Echo,
    TextAction::Version,  TextAction::Apdtemp, TextAction::Cputemp, TextAction::Wavelength,
    TextAction::Modulesn, TextAction::Echo,    TextAction::Echo,    TextAction::Echo,
};
// This checks only the number of rows. Their order must follow SerialWords::Key by hand, because
// dispatchText() uses the key as the index.
static_assert(std::size(textActions) == SerialWords::count, "every serial key has its action");

// In the order of the words in a status frame; parseWorkStatus() pairs label and word by index.
constexpr const char* workStatusLabels[] = {
    "WorkMode:", "WaveLength:", "Range:", "Pulse:", "Time:", "RunTime:"};

constexpr int wordBytes = int(sizeof(quint32));
const QByteArray lineEnd("\r\n");
// The mark takeField() returns when there is no field, and the value the parsers compare with. It
// is no number, so toUInt() turns it into 0.
const QString missingField = QStringLiteral("\r\n");
const QByteArray traceText("otdrData receiving...");

// A line end at position 0 does not count: some text must stand before it.
bool hasLineEndAfterStart(const QByteArray& answer) { return answer.indexOf(lineEnd) > 0; }

// Only the first blank and the first line end are compared, so a blank that first appears on a
// second line does not count.
bool hasBlankBeforeLineEnd(const QByteArray& answer) {
    const int blank = answer.indexOf(' ');
    const int end = answer.indexOf(lineEnd);
    return blank >= 0 && end >= 0 && blank < end;
}

// Drops everything up to the end of `key` wherever it stands; false when it is not there.
bool dropThroughKey(QByteArray& text, const QByteArray& key) {
    // On a miss the text stays untouched, so the caller can still report on it.
    const int found = text.indexOf(key);
    if (found < 0)
        return false;
    // The key goes as well, so the text then starts at the value: "xx version:1.2" becomes "1.2"
    // for the key "version:".
    text.remove(0, found + key.size());
    return true;
}

// The module may announce more samples than it sends or than a buffer holds; the count kept is
// what was really stored.
template <typename Record> void readSampleRun(FrameReader& reader, Record& target) {
    // The count stands right before the samples, so the caller must have read all head words by
    // now. If 1000 samples are announced and only 600 can be stored, sampleCount becomes 600.
    const quint32 announced = reader.u32();
    target.sampleCount = reader.samples(announced, target.samples, Record::capacity);
    if (target.sampleCount < announced)
        qCDebug(lcTamrek) << "TAMREK samples announced:" << announced << "kept:" << target.sampleCount;
}

} // namespace

TAMREK_Protocol::TAMREK_Protocol() {
    for (quint32 id : TamrekIds::accepted)
        validIds.append(id);
    // The map key is the word's position in SerialWords::listed, the same number that a serial
    // command's code holds and textActions is indexed by.
    for (std::size_t key = 0; key < SerialWords::count; ++key)
        words.insert(int(key), QString::fromLatin1(SerialWords::listed[key]));
    // Every code gets an empty name first, because the named entries are then assigned by index
    // and that index must exist. Codes without a name keep the empty one.
    for (int code = 0; code < StateCodes::tableSize; ++code)
        stateCodeNames.append(QString());
    for (const StateCodes::Named& entry : StateCodes::named)
        stateCodeNames[entry.code] = QString::fromLatin1(entry.name);
    for (const char* text : SerialAnswerTexts::listed)
        serialAnswerTexts.append(QString::fromLatin1(text));
    // Also builds the first heartbeat, so it is ready as soon as construction ends.
    switchModelName(ModelNames::initial);
}

TAMREK_Protocol::~TAMREK_Protocol() = default;

int TAMREK_Protocol::lastErrorCode() { return errorCode; }

// Looks errorCode up in the list that fits the kind of the current command: state codes for
// frames, answer texts for serial words.
QString TAMREK_Protocol::errorText() {
    const QStringList* names = nullptr;
    if (current.interval == frameCommandType)
        names = &stateCodeNames;
    else if (current.interval == 0)
        names = &serialAnswerTexts;
    else
        return QStringLiteral("\ncmdTyp Error");
    if (names->isEmpty())
        return QStringLiteral("\nErrorList is Empty");
    if (errorCode < 0 || errorCode >= names->size())
        return QStringLiteral("\nNo match ErrorCode");
    // The text is taken before the code is cleared, so a second call shows entry 0. The early
    // returns above leave the code as it is.
    const QString text = "\nERROR:" + names->at(errorCode);
    errorCode = 0;
    return text;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseAnswer(QByteArray answer) {
    // Also here, not only from the scheduler: a pushed frame's report may let the next answer
    // in before the scheduler resumes the command.
    resumeCommand();
    // Tested only after resumeCommand(), so that a timeout finds the waiting command in current
    // and not the id of a pushed frame.
    if (answer.startsWith("time out"))
        return Timeout;
    // One frame per call: bytes of a glued frame must never be read as this one's samples.
    // Only the first frame's end is needed; the caller cuts the rest itself.
    const int firstEnd = FrameSplitter::firstEnd(answer);
    // Two glued frames of 60 and 104 bytes give a firstEnd of 60, and the other 104 bytes are cut
    // from this copy only.
    if (firstEnd < answer.size()) {
        // qCDebug evaluates its arguments only when the category is enabled, so the full split
        // costs nothing in normal running.
        qCDebug(lcTamrek) << "TAMREK answer holds" << splitFrames(answer).size()
                          << "frames, reading the first";
        answer.truncate(firstEnd);
    }
    const bool frame = FrameSplitter::nameAt(answer, 0) >= 0;
    // In these two modes the answer names its own layout by id or word. In any other mode
    // current.code fixes the layout, and the frame's id only decides whether the answer belongs to
    // that command.
    if (current.mode == 0 || current.mode == 2) {
        // Taken as the current command's answer it would end that command's wait and become
        // the command the next frames are routed by (a START's acknowledgement then belongs
        // to nothing).
        if (frame && answer.size() >= FrameLayout::idEnd) {
            const quint32 id = FrameReader(answer, FrameLayout::idOffset).u32();
            // With Heartbeat current, a repeated StartMeasure frame takes this path and current is
            // restored later. A WorkStatus frame is not in the list, so readOwnFrame() makes it
            // the current code.
            if (id != current.code && listed(answeredUnderOwnId, id))
                return readPushedFrame(answer);
        }
        return frame ? readOwnFrame(answer) : readOwnText(answer);
    }
    // The answer to the command in flight is read by the code that was sent.
    quint32 layout = current.code;
    if (current.interval == frameCommandType) {
        // A frame command takes neither text nor a piece too short to hold an id. CheckError
        // leaves current and its mode untouched, so the command can still be answered.
        if (!frame || answer.size() < FrameLayout::idEnd)
            return CheckError;
        const quint32 id = FrameReader(answer, FrameLayout::idOffset).u32();
        // Two ids count as the answer: the command's own and StateAck. A trace that arrives while
        // SetIP waits is therefore read as a pushed frame.
        if (id != current.code && id != TamrekIds::StateAck)
            return readPushedFrame(answer);
        checkHeader(answer);
        // An acknowledgement answers whatever frame was sent, in its own layout. Not the
        // heartbeat's: any answer says the module is there, and a busy module's state code
        // (measuring, say) is no failure of the heartbeat.
        if (current.code != TamrekIds::Heartbeat)
            layout = id;
    } else if (frame && answer.size() >= FrameLayout::idEnd) {
        // A serial text waits; frames come over TCP only of the module's own accord.
        return readPushedFrame(answer);
    }
    // When a StateAck answers CancelMeasure, the layout is that of StateAck while current.code
    // still names CancelMeasure.
    return dispatch(answer, layout);
}

ProtocolBase::ParseResult TAMREK_Protocol::readPushedFrame(const QByteArray& piece) {
    // A frame the module sent of its own accord (a result left over from an earlier
    // connection, say) is read by its own id, never with the layout of the command in flight,
    // and that command keeps waiting for its answer.
    pushedFrame = true;
    // The copies must be taken before readOwnFrame(), which puts the frame's id into current and
    // lets dispatch() set its mode to 0. parseAnswer() has already called resumeCommand(), so
    // current is the waiting command here and not an earlier pushed frame.
    awaited = current;
    awaitedPrevious = previous;
    const quint32 id = FrameReader(piece, FrameLayout::idOffset).u32();
    // An unknown id is dropped before checkHeader() runs, so such a frame cannot switch the model
    // name.
    if (!validIds.contains(id)) {
        qCDebug(lcTamrek) << "TAMREK frame id" << Qt::hex << id << "dropped: no answer of"
                          << current.code;
        return CheckError;
    }
    qCDebug(lcTamrek) << "TAMREK frame id" << Qt::hex << id << "read as the module's own";
    return readOwnFrame(piece);
}

// Undoes what a pushed frame did to current and previous. The flag lets this happen once per
// pushed frame: a second call must not put an old command back over a newer one.
void TAMREK_Protocol::resumeCommand() {
    if (!pushedFrame)
        return;
    pushedFrame = false;
    current = awaited;
    previous = awaitedPrevious;
}

ProtocolBase::ParseResult TAMREK_Protocol::readOwnFrame(const QByteArray& piece) {
    if (piece.size() < FrameLayout::idEnd)
        return CheckError;
    checkHeader(piece);
    const quint32 id = FrameReader(piece, FrameLayout::idOffset).u32();
    // A known id becomes the current code. An unknown one is read in the layout of the current
    // code, unless that code is one the module sends by itself.
    if (validIds.contains(id)) {
        adoptFrameId(id);
    } else if (listed(ownInitiative, current.code)) {
        qCDebug(lcTamrek) << "TAMREK frame id" << Qt::hex << id << "answers nothing";
        return CheckError;
    }
    return dispatch(piece);
}

ProtocolBase::ParseResult TAMREK_Protocol::readOwnText(const QByteArray& answer) {
    // No listed word is the beginning of another, so at most one can match and the order of the
    // map does not matter. The comparison is case-sensitive and starts at the first byte of the
    // answer.
    for (auto word = words.cbegin(); word != words.cend(); ++word) {
        if (answer.startsWith(word.value().toLatin1())) {
            // Interval 0 marks a serial text, which sends dispatch() to dispatchText() and
            // errorText() to the answer texts.
            current.interval = 0;
            current.code = quint32(word.key());
            return dispatch(answer);
        }
    }
    return CheckError;
}

// Makes the frame's id the current code. previous follows only for ids outside notRemembered: a
// Result after a StartMeasure changes current, while previous still names StartMeasure.
void TAMREK_Protocol::adoptFrameId(quint32 id) {
    current.code = id;
    if (!listed(notRemembered, id)) {
        qCDebug(lcTamrek).nospace() << "preCMDTemp " << previous.code << ",preCMD " << current.code;
        previous = current;
    }
    current.interval = frameCommandType;
}

// For answers read by the id or word in current; parseAnswer() calls the other form, whose layout
// may differ from it.
ProtocolBase::ParseResult TAMREK_Protocol::dispatch(const QByteArray& answer) {
    return dispatch(answer, current.code);
}

ProtocolBase::ParseResult TAMREK_Protocol::dispatch(const QByteArray& answer, quint32 layout) {
    // From here on every further answer to this command is read by its own id or word.
    current.mode = 0;
    // The layout matters to frames only. A text is always read by current.code.
    if (current.interval == frameCommandType)
        return dispatchFrame(answer, layout);
    return dispatchText(answer);
}

ProtocolBase::ParseResult TAMREK_Protocol::dispatchFrame(const QByteArray& piece, quint32 layout) {
    const auto row = std::find_if(std::begin(frameActions), std::end(frameActions),
                                  [layout](const FrameRow& r) { return r.id == layout; });
    if (row == std::end(frameActions))
        return Unkonwn;
    // The kind picks the record: kind 1 results and traces have more head words than those of kind
    // 0. For any other kind no layout is known, so these frames end as Unkonwn, while state codes
    // and work status are read whatever the kind.
    const bool knownKind = moduleKind == 0 || moduleKind == 1;
    switch (row->action) {
    case FrameAction::StateCode:
        return parseStateCode(stateCode, piece);
    case FrameAction::WorkStatus:
        return parseWorkStatus(workStatus, piece);
    case FrameAction::Result:
        if (!knownKind)
            return Unkonwn;
        return moduleKind == 0 ? parseResult(result, piece) : parseResultKind1(resultKind1, piece);
    case FrameAction::Trace:
        if (!knownKind)
            return Unkonwn;
        return moduleKind == 0 ? parseTrace(trace, piece) : parseTraceKind1(traceKind1, piece);
    case FrameAction::StartPayload:
        if (!knownKind)
            return Unkonwn;
        // Cut at offset 44, so lastAnswer begins with the id and the count, then holds the
        // parameters and the trailer.
        lastAnswer = piece.mid(FrameLayout::headerSize);
        return ResultOK;
    case FrameAction::Payload:
        lastAnswer = piece.mid(FrameLayout::headerSize);
        return ResultOK;
    case FrameAction::Empty:
        lastAnswer.clear();
        return ResultOK;
    case FrameAction::None:
        return ResultOK;
    }
    // Only a value outside the enum gets here, as each named action returns above.
    return Unkonwn;
}

// Finds the answer text that makes up the whole answer and returns its index, or -1. Line end and
// blanks around the text are trimmed before the comparison, which must then match in full.
int TAMREK_Protocol::answerTextCode(const QByteArray& answer) {
    const QByteArray text = answer.trimmed();
    for (std::size_t code = 0; code < SerialAnswerTexts::count; ++code) {
        if (text == SerialAnswerTexts::listed[code])
            return int(code);
    }
    return -1;
}

ProtocolBase::ParseResult TAMREK_Protocol::dispatchText(const QByteArray& answer) {
    // Checked first because the code is used as an index into textActions below.
    if (current.code >= std::size(textActions))
        return Unkonwn;
    // A query the module cannot take is refused in one of its own answer texts: its error in
    // its words, not an answer that fits no form.
    if (current.query == queryFlag && answerTextCode(answer) > 0) {
        lastAnswer = answer;
        return DeviceError;
    }
    switch (textActions[current.code]) {
    case TextAction::Ifconfig:
        return parseIfconfig(network, answer);
    case TextAction::Vlanid:
        return parseVlanid(vlan, answer);
    case TextAction::Echo:
        lastAnswer = answer;
        return ResultOK;
    case TextAction::Version:
        return parseVersion(version, answer);
    case TextAction::Apdtemp:
        return parseApdtemp(apdTemperature, answer);
    case TextAction::Cputemp:
        return parseCputemp(cpuTemperature, answer);
    case TextAction::Wavelength:
        return parseWavelength(moduleWavelengths, answer);
    case TextAction::Modulesn:
        return parseModulesn(serialNumber, answer);
    }
    return Unkonwn;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseStateCode(quint32& target,
                                                          const QByteArray& piece) {
    FrameReader params(piece, FrameLayout::paramOffset);
    if (params.remaining() < wordBytes)
        return ParseError;
    const quint32 code = params.u32();
    // Stored before the code is judged, so the target holds it after a DeviceError too.
    target = code;
    // A code past the table, or one without a name in it, still gives a text, with nothing after
    // the number and its blank.
    const QString name =
        code < quint32(stateCodeNames.size()) ? stateCodeNames.at(int(code)) : QString();
    lastAnswer = "Code:" + QByteArray::number(code) + ' ' + name.toLatin1();
    // Code 0 alone means success; any other code is the module's own error.
    return code == 0 ? ResultOK : DeviceError;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseWorkStatus(std::array<quint32, 6>& target,
                                                           const QByteArray& piece) {
    static_assert(std::size(workStatusLabels) == std::tuple_size<std::array<quint32, 6>>::value,
                  "one label per status word");
    FrameReader params(piece, FrameLayout::paramOffset);
    // The six words need 24 bytes. Checked up front because u32() would give 0 for a missing word
    // and the target would be partly overwritten with zeros.
    if (params.remaining() < int(target.size()) * wordBytes)
        return ParseError;
    // Built in place: a status frame comes every few hundred milliseconds while measuring.
    QByteArray text;
    // Enough for the longest text: 45 label characters, six words of up to 10 digits and six
    // newlines make 111.
    text.reserve(128);
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] = params.u32();
        text.append(workStatusLabels[i]);
        ResultFields::appendWord(text, target[i]);
        text.append('\n');
    }
    lastAnswer = text;
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseResult(ResultTyp& target, const QByteArray& piece) {
    FrameReader params(piece, FrameLayout::paramOffset);
    // Thirteen head words and the sample count need 14 * 4 = 56 bytes. The samples are not part of
    // this check, since readSampleRun() copes with fewer than announced.
    if (params.remaining() < (ResultFields::headWords + 1) * wordBytes)
        return ParseError;
    ResultFields::read(params, target);
    readSampleRun(params, target);
    // Shows the head only; the samples stay in the target.
    lastAnswer = ResultFields::text(target);
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseResultKind1(ResultKind1Typ& target,
                                                            const QByteArray& piece) {
    FrameReader params(piece, FrameLayout::paramOffset);
    // Sixteen head words and the count need 17 * 4 = 68 bytes, 12 more than in a kind 0 result.
    if (params.remaining() < (ResultFields::kind1HeadWords + 1) * wordBytes)
        return ParseError;
    ResultFields::readKind1(params, target);
    readSampleRun(params, target);
    lastAnswer = ResultFields::text(target);
    return ResultOK;
}

// A kind 0 trace has no head words: its count is the first parameter, so one word is enough to go
// on.
ProtocolBase::ParseResult TAMREK_Protocol::parseTrace(TraceTyp& target, const QByteArray& piece) {
    FrameReader params(piece, FrameLayout::paramOffset);
    if (params.remaining() < wordBytes)
        return ParseError;
    readSampleRun(params, target);
    lastAnswer = traceText;
    return ResultOK;
}

// A kind 1 trace is laid out like a kind 1 result and read in the same steps. Only lastAnswer
// differs, a fixed text in place of the head lines.
ProtocolBase::ParseResult TAMREK_Protocol::parseTraceKind1(TraceKind1Typ& target,
                                                           const QByteArray& piece) {
    FrameReader params(piece, FrameLayout::paramOffset);
    if (params.remaining() < (ResultFields::kind1HeadWords + 1) * wordBytes)
        return ParseError;
    ResultFields::readKind1(params, target);
    readSampleRun(params, target);
    lastAnswer = traceText;
    return ResultOK;
}

// Cuts the next field off the front of the text. A blank ends a field and is removed with it. A
// line end also ends a field but stays, so the next call finds it at position 0 and reports
// missingField. For "a b" and a line end, three calls give "a", "b" and missingField.
QString TAMREK_Protocol::takeField(QByteArray& text) {
    const int blank = text.indexOf(' ');
    if (blank > 0) {
        const QString field = QString::fromUtf8(text.constData(), blank);
        text.remove(0, blank + 1);
        return field;
    }
    const int end = text.indexOf(lineEnd);
    if (end > 0) {
        const QString field = QString::fromUtf8(text.constData(), end);
        text.remove(0, end);
        return field;
    }
    return missingField;
}

// The separator belongs to the key and differs by word: " = " for vlanid, ":" for the other
// answers that are read by key.
QByteArray TAMREK_Protocol::serialKey(quint32 key, const char* after) const {
    return bareWord(key) + after;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseIfconfig(param::IfconfigTyp& target,
                                                         const QByteArray& answer) {
    lastAnswer = answer;
    // The answer to a setting has no fields to read. A line end anywhere in it counts as success,
    // and lastAnswer already holds the raw text.
    if (current.query == settingFlag)
        return answer.contains(lineEnd) ? ResultOK : DeviceError;
    if (current.query != queryFlag)
        return ResultOK;
    if (!hasBlankBeforeLineEnd(answer))
        return DeviceError;
    // Ties a member to the text reported when its field is missing. The order of the rows below is
    // the order of the fields in the answer.
    struct Step {
        QString param::IfconfigTyp::*field;
        const char* lost;
    };
    static const Step steps[] = {{&param::IfconfigTyp::ip, "lose ip"},
                                 {&param::IfconfigTyp::netmask, "lose mask"},
                                 {&param::IfconfigTyp::gateway, "lose gateway"},
                                 {&param::IfconfigTyp::vlanid, "lose vlanid"}};
    // The VLAN field comes with a 7-character prefix before the id.
    constexpr int vlanPrefix = 7;
    // Fields are cut from this copy and stored as they are found, so when the gateway is missing
    // the target already has the new ip and netmask.
    QByteArray rest = answer;
    for (const Step& step : steps) {
        QString field = takeField(rest);
        if (field == missingField) {
            lastAnswer = step.lost;
            return DeviceError;
        }
        // Nine characters leave the last two as the id; seven or fewer leave an empty one.
        if (step.field == &param::IfconfigTyp::vlanid)
            field = field.mid(vlanPrefix);
        target.*step.field = field;
    }
    qCDebug(lcTamrek) << "uartTyp_ip:" << target.ip << "uartTyp_mask:" << target.netmask
             << "uartTyp_gateway:" << target.gateway << "uartTyp_vlanid:" << target.vlanid;
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseVlanid(QString& target, const QByteArray& answer) {
    lastAnswer = answer;
    if (current.query == settingFlag)
        return answer.contains(lineEnd) ? ResultOK : DeviceError;
    if (current.query != queryFlag)
        return Unkonwn;
    if (!hasBlankBeforeLineEnd(answer))
        return DeviceError;
    QByteArray rest = answer;
    // The key may stand anywhere in the text, and what comes before it is skipped.
    if (!dropThroughKey(rest, serialKey(SerialWords::Vlanid, " = "))) {
        lastAnswer = "lose frameHead:vlanid=";
        return DeviceError;
    }
    const QString field = takeField(rest);
    // The raw answer in lastAnswer gives way to the reason, and the target keeps its old value.
    if (field == missingField) {
        lastAnswer = "no vlan param";
        return DeviceError;
    }
    target = field;
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseVersion(VersionTyp& target,
                                                        const QByteArray& answer) {
    lastAnswer = answer;
    if (!hasLineEndAfterStart(answer))
        return DeviceError;
    QByteArray rest = answer;
    if (!dropThroughKey(rest, serialKey(SerialWords::Version, ":"))) {
        lastAnswer = "lose frameHead:version:";
        return DeviceError;
    }
    const QString software = takeField(rest);
    if (software == missingField) {
        lastAnswer = "lose verious";
        return DeviceError;
    }
    // Stored at once, so the software version stays in the target even when the build time turns
    // out to be missing.
    target.softwareVersion = software;
    // The build time is a single field as well and ends at the next blank or line end.
    const QString built = takeField(rest);
    if (built == missingField) {
        lastAnswer = "lose build time";
        return DeviceError;
    }
    target.buildTime = built;
    return ResultOK;
}

// A divisor of 1 keeps the number as it was sent.
ProtocolBase::ParseResult TAMREK_Protocol::parseApdtemp(float& target, const QByteArray& answer) {
    return parseTemperature(target, answer, SerialWords::Apdtemp,
                            "lose frameHand:apdTemp:", "no apd data", 1.0f);
}

ProtocolBase::ParseResult TAMREK_Protocol::parseCputemp(float& target, const QByteArray& answer) {
    // The CPU temperature is sent in tenths of a degree.
    return parseTemperature(target, answer, SerialWords::Cputemp,
                            "lose frameHand:cpuTemp:", "no cpu data", 10.0f);
}

// The shared reader of both temperatures; the callers differ in key, error texts and divisor.
ProtocolBase::ParseResult TAMREK_Protocol::parseTemperature(float& target, const QByteArray& answer,
                                                            quint32 key, const char* lostHead,
                                                            const char* lostData, float divisor) {
    lastAnswer = answer;
    if (!hasLineEndAfterStart(answer))
        return DeviceError;
    const QByteArray head = serialKey(key, ":");
    // Here the key must open the answer, while the vlanid, version and wavelength parsers look for
    // theirs anywhere in the text.
    if (!answer.startsWith(head)) {
        lastAnswer = lostHead;
        return DeviceError;
    }
    QByteArray rest = answer.mid(head.size());
    const QString field = takeField(rest);
    if (field == missingField) {
        lastAnswer = lostData;
        return DeviceError;
    }
    // For the CPU a field of 423 gives 42.3. toFloat() yields 0 for text that is no number.
    target = field.toFloat() / divisor;
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseWavelength(WavelengthTyp& target,
                                                           const QByteArray& answer) {
    lastAnswer = answer;
    if (!hasLineEndAfterStart(answer))
        return DeviceError;
    // Only a query's answer is searched for wavelengths; with any other flag the line end is
    // enough.
    if (current.query != queryFlag)
        return ResultOK;
    QByteArray rest = answer;
    if (!dropThroughKey(rest, serialKey(SerialWords::Wavelength, ":"))) {
        lastAnswer = "lose frameHead:wavelength:";
        return DeviceError;
    }
    // The answer fills the first eight entries; the rest belong to the parameter dialog.
    constexpr std::size_t answered = 8;
    // All eight entries are written each time, so values from an earlier answer do not linger: an
    // answer with 1310 and 1550 leaves those two and six zeros.
    for (std::size_t i = 0; i < answered; ++i)
        target[i] = takeField(rest).toUInt(); // a missing or unreadable field reads as 0
    // The first entry decides for the whole list. The eight entries have been overwritten by the
    // time this fails.
    if (target[0] == 0) {
        lastAnswer = "There is no wavelength";
        return DeviceError;
    }
    return ResultOK;
}

ProtocolBase::ParseResult TAMREK_Protocol::parseModulesn(QString& target,
                                                         const QByteArray& answer) {
    lastAnswer = answer;
    if (!hasLineEndAfterStart(answer))
        return DeviceError;
    QByteArray rest = answer;
    // The number is the first field, counted from the very start of the answer.
    const QString field = takeField(rest);
    if (field == missingField) {
        lastAnswer = "loss moduleSN";
        return DeviceError;
    }
    target = field;
    qCDebug(lcTamrek) << "uartTyp_SN:" << target;
    return ResultOK;
}

int TAMREK_Protocol::checkUserCommand(QByteArray line) {
    // Typed lines are never accepted for this family.
    Q_UNUSED(line);
    return 0;
}

// Nothing is wrapped around the bytes: FrameWriter has already added header and trailer to a
// frame, and a serial word goes out as built.
QByteArray TAMREK_Protocol::packFrame(QByteArray bytes) { return bytes; }

qint64 TAMREK_Protocol::largestAnswer(const Command& command) {
    // Any frame command's answer may come with frames the module sends on its own, results and
    // traces among them, whose sample counts nothing bounds below the link's size limit.
    if (command.interval == frameCommandType || command.code >= SerialWords::count)
        return AnswerBound::none;
    // The test above has made sure that the code is a valid index into answers.
    return SerialWords::answers[command.code] == AnswerCarries::Line ? AnswerBound::textLine
                                                                     : AnswerBound::none;
}

// Frames carry their length in the header, so the size of an answer can be worked out from its
// first bytes. A serial text declares no length and gets no sizer.
AnswerSizer TAMREK_Protocol::answerSizer(const Command& command) {
    return command.interval == frameCommandType ? &FrameSplitter::declaredSize : nullptr;
}

// Shows the name field as characters and each later byte as /x and two hex digits, so 0x2c becomes
// /x2c. A frame of 60 bytes gives 16 + 44 * 4 = 192 characters. Serial answers give an empty text.
QByteArray TAMREK_Protocol::displayText(QByteArray frame) const {
    if (current.interval != frameCommandType)
        return QByteArray();
    const int nameBytes = qMin(frame.size(), FrameLayout::nameSize);
    // Written in place: a frame can be many kilobytes, four characters a byte.
    QByteArray text(nameBytes + (frame.size() - nameBytes) * 4, Qt::Uninitialized);
    // The array starts uninitialized, so the two loops must write exactly its size: one character
    // per name byte and four per byte after it.
    char* out = text.data();
    for (int i = 0; i < nameBytes; ++i)
        *out++ = frame.at(i) == '\0' ? ' ' : frame.at(i);
    static constexpr char digits[] = "0123456789abcdef";
    for (int i = nameBytes; i < frame.size(); ++i) {
        // Made unsigned first, since a char of 0x80 or more may be negative and would then give a
        // negative index into digits.
        const uchar byte = uchar(frame.at(i));
        *out++ = '/';
        *out++ = 'x';
        *out++ = digits[byte >> 4];
        *out++ = digits[byte & 0xf];
    }
    return text;
}

QList<QByteArray> TAMREK_Protocol::splitFrames(const QByteArray& answer) {
    return FrameSplitter::split(answer);
}

// Follows the name the module puts in its frames: a known name other than the one in use is
// adopted, and later frames are built with it. An unknown name changes nothing.
bool TAMREK_Protocol::checkHeader(QByteArray answer) {
    const int known = FrameSplitter::nameAt(answer, 0);
    if (known < 0)
        return false;
    // Compared as text: every frame passes here, and the name rarely changes.
    const char* name = ModelNames::known[known];
    // QByteArray compares the characters here, not the pointers.
    if (headerModelName != name) {
        qCDebug(lcTamrek) << "TAMREK module model:" << name;
        switchModelName(QByteArray(name));
    }
    return true;
}

void TAMREK_Protocol::setModuleKind(int kind) {
    // Kept even when the kind has no model name. The header name then stays as it was, and
    // dispatchFrame() refuses results and traces.
    moduleKind = kind;
    if (kind >= 0 && kind < ModelNames::kindCount)
        switchModelName(ModelNames::known[kind]);
    else
        rebuildHeartbeat();
}

QByteArray TAMREK_Protocol::modelName() const { return headerModelName; }

void TAMREK_Protocol::resetModelName() { switchModelName(ModelNames::initial); }

// Name and heartbeat must change together, because the heartbeat frame carries the name in its
// header.
void TAMREK_Protocol::switchModelName(const QByteArray& name) {
    headerModelName = name;
    rebuildHeartbeat();
}

void TAMREK_Protocol::rebuildHeartbeat() {
    const auto known = std::find_if(std::begin(ModelNames::known), std::end(ModelNames::known),
                                    [this](const char* name) { return headerModelName == name; });
    QByteArray frame;
    if (known != std::end(ModelNames::known)) {
        // One slot per known name. A stored frame never goes stale, since it depends on nothing
        // but the name and a fixed id, so switching back to a model reuses it.
        QByteArray& built = heartbeatFrames[std::size_t(known - std::begin(ModelNames::known))];
        if (built.isEmpty())
            built = buildHeartbeat();
        frame = built;
    } else {
        // A name outside the list has no slot and is built anew each time.
        frame = buildHeartbeat();
    }
    heartbeat = Command{TamrekIds::Heartbeat, heartbeatTimeout, frameCommandType, 0,
                        heartbeatMode,        frame};
}

// Gives 56 bytes: 52 up to the parameters and 4 for the trailer, with a count of 0.
QByteArray TAMREK_Protocol::emptyFrame(quint32 id) const {
    return FrameWriter(headerModelName, id).finish();
}

// Gives 60 bytes with a count of 4.
QByteArray TAMREK_Protocol::wordFrame(quint32 id, quint32 value) const {
    FrameWriter writer(headerModelName, id);
    writer.word(value);
    return writer.finish();
}

// Twelve words make 48 parameter bytes and a frame of 52 + 48 + 4 = 104 bytes.
QByteArray TAMREK_Protocol::buildStartMeasure(const StartMeasureTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::StartMeasure);
    writeStartWords(writer, record);
    return writer.finish();
}

// Uses the id of the short form and adds four words, which makes 64 parameter bytes and a frame of
// 120.
QByteArray TAMREK_Protocol::buildStartMeasureLong(const StartMeasureLongTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::StartMeasure);
    writeStartWords(writer, record);
    writer.real(record.reflectThreshold);
    writer.real(record.word13);
    writer.real(record.backscatter);
    writer.word(0); // reserved
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildCancelMeasure(quint32 stopKind) const {
    return wordFrame(TamrekIds::CancelMeasure, stopKind);
}

QByteArray TAMREK_Protocol::buildSetIP(const SetIpTyp& record) const {
    // An empty result means that some field has no NUL within its size. Callers must check for it,
    // as no frame exists then.
    if (!hasNul(record.ip) || !hasNul(record.netmask) || !hasNul(record.gateway))
        return QByteArray();
    FrameWriter writer(headerModelName, TamrekIds::SetIP);
    // Each field goes out at full width, so netmask and gateway keep their offsets however short
    // the texts are.
    writer.field(record.ip, SetIpTyp::fieldSize);
    writer.field(record.netmask, SetIpTyp::fieldSize);
    writer.field(record.gateway, SetIpTyp::fieldSize);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildHeartbeat() const { return emptyFrame(TamrekIds::Heartbeat); }

QByteArray TAMREK_Protocol::buildAckFrame() const { return emptyFrame(TamrekIds::AckFrame); }

QByteArray TAMREK_Protocol::buildCheckMeaStatus() const {
    return emptyFrame(TamrekIds::CheckMeaStatus);
}

QByteArray TAMREK_Protocol::buildSetMeasureParams(const MeasureParamsTyp& record) const {
    FrameWriter writer(headerModelName, TamrekIds::SetMeasureParams);
    writer.real(record.reflectThreshold);
    writer.word(record.samplingAccuracy);
    writer.word(record.ghost);
    writer.real(record.backscatter);
    // The record decides only how many reserved words follow; what it holds in them is not sent.
    for (std::size_t i = 0; i < record.reserved.size(); ++i)
        writer.word(0);
    return writer.finish();
}

QByteArray TAMREK_Protocol::buildSetResetPeriod(quint32 minutes) const {
    return wordFrame(TamrekIds::SetResetPeriod, minutes);
}

// value() returns an empty string for a key that is not in the map, so an unknown key gives empty
// bytes.
QByteArray TAMREK_Protocol::bareWord(quint32 key) const { return words.value(int(key)).toLatin1(); }

// A query is the bare word, a setting adds the interface and the three addresses, and any other
// flag gives an empty array.
QByteArray TAMREK_Protocol::buildIfconfig(quint32 flag, const param::IfconfigTyp& record) const {
    if (flag == queryFlag)
        return bareWord(SerialWords::Ifconfig);
    if (flag != settingFlag)
        return QByteArray();
    // The module takes the gateway as its "broadcast" argument; the VLAN id has its own command.
    const QString text = words.value(SerialWords::Ifconfig) + " eth0 " + record.ip + " netmask " +
                         record.netmask + " broadcast " + record.gateway;
    return text.toLatin1();
}

QByteArray TAMREK_Protocol::buildVlanid(quint32 flag, const QString& record) const {
    if (flag == queryFlag)
        return bareWord(SerialWords::Vlanid);
    if (flag != settingFlag)
        return QByteArray();
    // With a record of 12 this gives "vlanid 12".
    return (words.value(SerialWords::Vlanid) + ' ' + record).toLatin1();
}

// The arguments are not used, so the same word goes out for a setting and a query. The flag
// matters only when the answer comes, where dispatchText() looks for a refusal if current.query is
// 1.
QByteArray TAMREK_Protocol::buildIpreset(quint32, const QString&) const {
    return bareWord(SerialWords::Ipreset);
}

QByteArray TAMREK_Protocol::buildReboot(quint32, const QString&) const {
    return bareWord(SerialWords::Reboot);
}

QByteArray TAMREK_Protocol::buildVersion(quint32, const VersionTyp&) const {
    return bareWord(SerialWords::Version);
}

QByteArray TAMREK_Protocol::buildApdtemp(quint32, float) const {
    return bareWord(SerialWords::Apdtemp);
}

QByteArray TAMREK_Protocol::buildCputemp(quint32, float) const {
    return bareWord(SerialWords::Cputemp);
}

// The word is the same for both flags, but parseWavelength() fills its target only when
// current.query is 1.
QByteArray TAMREK_Protocol::buildWavelength(quint32, const WavelengthTyp&) const {
    return bareWord(SerialWords::Wavelength);
}

QByteArray TAMREK_Protocol::buildModulesn(quint32, const QString&) const {
    return bareWord(SerialWords::Modulesn);
}

// Like savemerge and rs232cali below, this word has an Echo answer: no value is read from it, and
// the text is kept in lastAnswer.
QByteArray TAMREK_Protocol::buildLdapdcfg(quint32, quint32) const {
    return bareWord(SerialWords::Ldapdcfg);
}

QByteArray TAMREK_Protocol::buildSavemerge(quint32, quint32) const {
    return bareWord(SerialWords::Savemerge);
}

QByteArray TAMREK_Protocol::buildRs232cali(quint32, quint32) const {
    return bareWord(SerialWords::Rs232cali);
}
