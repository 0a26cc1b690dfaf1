/*
 * Turns typed records into BORV request text and the module's answers back into records. A builder
 * gives the text without its line end, packFrame adds that, and parseAnswer chooses the reading by
 * `current`, which must already describe the command being answered. Parsing fills checkRecords,
 * lastAnswer and errorCode, and errorText later reads and clears that code. One CommandWords index
 * ties everything together: it picks the word sent, the field row read back, the answer bound and
 * the position in commandWords.
 */
#include "protocols/borv/borv_protocol.h"

#include "protocols/borv/answerforms.h"
#include "protocols/borv/binaryanswers.h"
#include "protocols/borv/borvlog.h"
#include "protocols/borv/commandwords.h"
#include "protocols/borv/fieldcursor.h"
#include "protocols/borv/requesttext.h"

namespace {

// The same two values serve as the builders' flag and as Command::query, so changing one affects
// request text and answer parsing alike.
constexpr quint32 settingFlag = 0;
constexpr quint32 queryFlag = 1;
constexpr int errorCodeCount = 256;
// Applies to binary answers as well: a file answer of length zero is four bytes and ends as
// Unkonwn before readFile is reached.
constexpr int minimumAnswerSize = 5;
// Compared with the field count that parseMinf leaves in minf.code.
constexpr qint32 sixFieldMinf = 6;

struct ErrorName {
    quint8 code;
    const char* name;
};

// Each code is an index into errorNames, and quint8 keeps it within the 256 entries. The order of
// the rows does not matter.
constexpr ErrorName deviceErrors[] = {
    {1, "CODE_QUERY_ERROR"},
    {15, "CODE_QUERY_NOWAVE"},
    {20, "CODE_CMD_FORMAT_ERROR"},
    {21, "CODE_CMD_COMMAND_ERROR"},
    {40, "CODE_EXECUT_PARAM_ERROR"},
    {41, "CODE_EXECUT_OUTOFRANGE"},
    {42, "CODE_EXECUT_DATATYPE"},
    {43, "CODE_EXECUT_OTHERVALUE"},
    {60, "CODE_STATUS_NOTMATCH"},
    {61, "CODE_STATUS_INVALIDCMD"},
    {66, "it is a test"},
    {68, "CODE_STATUS_CHECK_ERROR"},
    {81, "CODE_UINT_NOTHANDLE"},
    {82, "CODE_UINT_NOTSUPPORT"},
    {100, "CODE_SET_NOTMATCH"},
    {101, "CODE_SET_RD_NOTMATCH_PW"},
    {102, "CODE_SET_PW_NOTMATCH_RD"},
    {115, "CODE_SET_NOWAVE"},
    {143, "CODE_SEQ_TIMEOUT"},
    {167, "CODE_FILE_TYPE_ERROR"},
    {168, "CODE_FILE_UNITNOTSUPPORT"},
    {255, "CODE_DEVICE_ERROR"},
};

QByteArray word(CommandWords::Index index) { return QByteArray(CommandWords::listed[index]); }

// A word with both forms: "WORD?" or "WORD a,b,c".
template <typename Arguments>
QByteArray queryOrSetting(quint32 flag, CommandWords::Index index, Arguments arguments) {
    // Returns before `arguments` runs, so a plain query does not depend on what the record holds.
    if (flag == queryFlag)
        return word(index) + '?';
    if (flag != settingFlag)
        return {};
    RequestText text(word(index));
    arguments(text);
    return text.bytes();
}

// A word the module only answers: "WORD?".
QByteArray queryOnly(quint32 flag, CommandWords::Index index) {
    // Empty bytes tell the caller that the word has no setting form and there is nothing to send.
    return flag == queryFlag ? word(index) + '?' : QByteArray();
}

// A query that names what it asks about: "WORD? a,b".
template <typename Arguments>
QByteArray queryWithArguments(quint32 flag, CommandWords::Index index, Arguments arguments) {
    // Unlike in queryOrSetting, the arguments are part of the query here, so the record must be
    // filled in before asking.
    if (flag != queryFlag)
        return {};
    RequestText text(word(index) + '?');
    arguments(text);
    return text.bytes();
}

} // namespace

BORV_Protocol::BORV_Protocol() {
    // The code and query flag must agree with the frame "WLS?", because parseAnswer goes by those
    // numbers and not by the text sent. The frame has no line end, like the ones the builders
    // give.
    heartbeat.code = CommandWords::WLS;
    heartbeat.timeout = 0;
    heartbeat.interval = 0;
    heartbeat.query = 1;
    heartbeat.mode = 3;
    heartbeat.frame = "WLS?";

    // Keeps the order of the list, since checkUserCommand uses a position here as the command
    // code.
    for (const char* listedWord : CommandWords::listed)
        commandWords << QString::fromLatin1(listedWord);

    errorNames.reserve(errorCodeCount);
    // All 256 entries must exist before names are assigned by index below; codes without a name
    // stay empty.
    for (int code = 0; code < errorCodeCount; ++code)
        errorNames << QString();
    for (const ErrorName& error : deviceErrors)
        errorNames[error.code] = QString::fromLatin1(error.name);
}

BORV_Protocol::~BORV_Protocol() = default;

int BORV_Protocol::lastErrorCode() { return errorCode; }

// Reading the text clears the code, so lastErrorCode has to be called first if the number is
// wanted. Code 20 gives "ERROR:CODE_CMD_FORMAT_ERROR"; a second call then finds code 0, which has
// no name, and gives just "ERROR:".
QString BORV_Protocol::errorText() {
    const QString text = errorNames.isEmpty()
                             ? QStringLiteral("ErrorList is Empty")
                             : QStringLiteral("ERROR:") + errorNames.value(errorCode);
    errorCode = 0;
    return text;
}

// The checks go from general to particular: the time-out text, then size and command range, then
// words with their own answer form, and last the split into setting and query. The binary answers
// and RST return before lastAnswer is assigned, so they leave the previous payload in place.
ProtocolBase::ParseResult BORV_Protocol::parseAnswer(QByteArray answer) {
    if (answer.startsWith("time out"))
        return Timeout;
    // The upper limit matches the field table, whose array ends at USBMODE; a higher code must not
    // reach answerFields.fields.
    if (answer.size() < minimumAnswerSize || current.code > CommandWords::USBMODE)
        return Unkonwn;

    switch (current.code) {
    case CommandWords::GETFILE:
        return BinaryAnswers::readFile(answer, checkRecords.getfile);
    case CommandWords::DAT:
        // The layout follows from the last MINF answer parsed, so MINF has to come before DAT on a
        // module that uses the 16-bit count. Two samples there make 6 bytes, beginning 00 02; read
        // with a 32-bit count, those bytes would announce at least 131072 samples and fail the
        // size check.
        return BinaryAnswers::readTrace(answer, checkRecords.dat,
                                        checkRecords.minf.code == sixFieldMinf);
    case CommandWords::RDMV:
        return Unkonwn;
    case CommandWords::RST:
        return ResultOK; // the module resets and its answer means nothing
    default:
        break;
    }

    // INI's answer becomes the payload like any other word's, not the previous exchange's.
    lastAnswer = answer;
    // Tested before the query flag because INI is answered by an acknowledgement in either form
    // and has no field row.
    if (current.code == CommandWords::INI)
        return AnswerForms::acknowledgement(answer, errorCode);
    if (current.query == settingFlag)
        return current.code == CommandWords::USBMODE
                   ? parseUsbmodeSetting(answer)
                   : AnswerForms::acknowledgement(answer, errorCode);
    if (current.query == queryFlag)
        return current.code == CommandWords::MINF ? parseMinf(answer) : parseQuery(answer);
    return Unkonwn;
}

// Takes the text after the first blank and hands its fields to the slots of the current word in
// order. What the fields mean rests on current.code alone. An error such as "ANS20" comes back
// from fieldLine as DeviceError, with 20 in errorCode and no record touched.
ProtocolBase::ParseResult BORV_Protocol::parseQuery(const QByteArray& answer) {
    QByteArray line;
    const ParseResult form = AnswerForms::fieldLine(answer, errorCode, line);
    if (form != ResultOK)
        return form;
    // A word without a row gives an empty list: nothing is stored, the result is ResultOK, and the
    // text remains available in lastAnswer.
    const std::vector<FieldSlot>& fields = answerFields.fields(current.code);
    FieldCursor cursor(line);
    QByteArray field;
    // Each field is stored as soon as it is taken; a missing one leaves the earlier ones stored.
    for (const FieldSlot& slot : fields) {
        // Only as many fields are taken as there are slots, so extra ones at the end of the line
        // are ignored.
        if (!cursor.take(field))
            return ParseError;
        slot.store(field);
    }
    // A separate pass, so that values are logged only once the whole row has been stored.
    for (const FieldSlot& slot : fields)
        qCDebug(lcBorv).noquote() << slot.debugLine();
    return ResultOK;
}

// The number of fields decides which record members they belong to, so they are collected first
// and stored only after the count is accepted. With seven or nine fields the result is ParseError
// and the MINF record keeps its old values.
ProtocolBase::ParseResult BORV_Protocol::parseMinf(const QByteArray& answer) {
    QByteArray line;
    const ParseResult form = AnswerForms::fieldLine(answer, errorCode, line);
    if (form != ResultOK)
        return form;
    // All or nothing: six fields are the first set, eight or ten (or more) the second.
    constexpr std::size_t firstSetSize = 6;
    constexpr std::size_t shortSecondSetSize = 8;
    constexpr std::size_t mostFields = 10;
    std::vector<QByteArray> taken;
    FieldCursor cursor(line);
    QByteArray field;
    // The size is tested before a field is taken, which stops the loop at ten; a line of twelve
    // fields therefore counts as ten.
    while (taken.size() < mostFields && cursor.take(field))
        taken.push_back(field);
    const std::size_t count = taken.size();
    if (count != firstSetSize && count != shortSecondSetSize && count != mostFields)
        return ParseError;

    // The chosen set needs at least `count` slots: six in the first, ten in the second. An
    // eight-field answer uses the first eight slots of the second set and leaves the remaining
    // ones as they were.
    const std::vector<FieldSlot>& set =
        count == firstSetSize ? answerFields.minfFirstSet() : answerFields.minfSecondSet();
    // Kept for later DAT answers: a count of 6 makes parseAnswer read the trace with a 16-bit
    // count, any other value with a 32-bit one.
    checkRecords.minf.code = qint32(count);
    for (std::size_t i = 0; i < count; ++i)
        set[i].store(taken[i]);
    for (std::size_t i = 0; i < count; ++i)
        qCDebug(lcBorv).noquote() << set[i].debugLine();
    return ResultOK;
}

// "ANS61" gives DeviceError, while "ANS0" and text that is no acknowledgement both give ResultOK.
// Time-outs and answers under five bytes do not get here, as parseAnswer has already returned for
// them.
ProtocolBase::ParseResult BORV_Protocol::parseUsbmodeSetting(const QByteArray& answer) {
    // The module may switch its link before it answers, so only a clear error code counts.
    const ParseResult result = AnswerForms::acknowledgement(answer, errorCode);
    return result == DeviceError ? DeviceError : ResultOK;
}

// Returns 1 with `user` describing the typed line, or 0 with `user` unchanged when no listed word
// fits.
int BORV_Protocol::checkUserCommand(QByteArray line) {
    const int questionMark = line.indexOf('?');
    const int blank = line.indexOf(' ');
    // The question mark wins over the blank, so "EVN2? 3" is cut to "EVN2" and counts as a query,
    // while "wls 1550" is cut at the blank and counts as a setting. In "WLS 1550?" the cut leaves
    // "WLS 1550", which matches no word. A line with neither mark is refused.
    const int wordEnd = questionMark >= 0 ? questionMark : blank;
    if (wordEnd < 0)
        return 0;
    // Latin-1 keeps every byte below U+0100, where no letter folds onto an ASCII one.
    const QString typed = QString::fromLatin1(line.left(wordEnd));
    for (int index = 0; index < commandWords.size(); ++index) {
        if (typed.compare(commandWords.at(index), Qt::CaseInsensitive) != 0)
            continue;
        user.code = quint32(index);
        user.timeout = 0;
        user.interval = 0;
        user.query = questionMark >= 0 ? queryFlag : settingFlag;
        user.mode = 1;
        // The line is kept as typed, with its letter case and arguments; packFrame still has to
        // end it.
        user.frame = line;
        return 1;
    }
    return 0;
}

// Adds the line end even to empty bytes, so a builder's empty result must be caught before it is
// framed.
QByteArray BORV_Protocol::packFrame(QByteArray bytes) { return bytes.append("\r\n"); }

qint64 BORV_Protocol::largestAnswer(quint32 code) {
    // Either count form and its samples at the records' capacity: both come to the same size.
    constexpr qint64 trace = sizeof(quint32) + 2 * qint64(DAT_Typ::Trace32Typ::capacity);
    // Guards the single bound used for both forms: the 16-bit count is two bytes shorter, so its
    // trace may hold at most one sample more than the 32-bit one.
    static_assert(sizeof(quint16) + 2 * qint64(DAT_Typ::Trace16Typ::capacity) <= trace,
                  "the 16-bit form is no longer");
    // The code comes from the caller and may lie past the table, so it is checked before it is
    // used as an index.
    if (code >= std::size(CommandWords::answers))
        return AnswerBound::none;
    switch (CommandWords::answers[code]) {
    case AnswerCarries::Line:
        return AnswerBound::textLine;
    case AnswerCarries::Trace:
        return trace;
    case AnswerCarries::File:
        // The link's size limit was sized from the file answer, with room that the slowest
        // legal file seen needs: it stays the bound.
    case AnswerCarries::Unknown:
        break;
    }
    return AnswerBound::none;
}

// Gives a function only for words answered by a file, and null for others or for a code past the
// table. The function lets a receiver learn the full size from the first four bytes: a declared
// length of 100 means 104 bytes in all.
AnswerSizer BORV_Protocol::answerSizer(quint32 code) {
    return code < std::size(CommandWords::answers) &&
                   CommandWords::answers[code] == AnswerCarries::File
               ? &BinaryAnswers::declaredFileAnswerSize
               : nullptr;
}

// The lambda holds the record by reference, which is sound because it runs inside queryOrSetting,
// before the builder returns. The builders below rely on the same.
QByteArray BORV_Protocol::buildLd(quint32 flag, const LD_Typ& record) const {
    return queryOrSetting(flag, CommandWords::LD,
                          [&](RequestText& text) { text.add(record.startEnd.value); });
}

QByteArray BORV_Protocol::buildWls(quint32 flag, const WLS_Typ& record) const {
    return queryOrSetting(flag, CommandWords::WLS,
                          [&](RequestText& text) { text.add(record.wave.value, 3); });
}

QByteArray BORV_Protocol::buildAla(quint32 flag, const ALA_Typ& record) const {
    return queryOrSetting(flag, CommandWords::ALA, [&](RequestText& text) {
        // Averaging by count sends the count; by time and automatic send the seconds.
        text.add(record.mode.value);
        // With mode 0, count 100 and 30 seconds the values sent are 0 and 100; with mode 1 they
        // are 1 and 30.
        text.add(record.mode.value == 0 ? record.count.value : record.sec.value);
    });
}

// The values go out without names, so the order of the add calls is what gives them meaning. Each
// mode comes directly before the value it belongs to.
QByteArray BORV_Protocol::buildStp(quint32 flag, const STP_Typ& record) const {
    return queryOrSetting(flag, CommandWords::STP, [&](RequestText& text) {
        text.add(record.disRangeMode.value)
            .add(record.disRange.value)
            .add(record.pulseWidthMode.value)
            .add(record.pulseWidth.value)
            .add(record.samplingMode.value);
    });
}

QByteArray BORV_Protocol::buildApr(quint32 flag, const APR_Typ& record) const {
    return queryOrSetting(flag, CommandWords::APR,
                          [&](RequestText& text) { text.add(record.mode.value); });
}

QByteArray BORV_Protocol::buildThs(quint32 flag, const THS_Typ& record) const {
    return queryOrSetting(flag, CommandWords::THS,
                          [&](RequestText& text) { text.add(record.threshold.value, 2); });
}

QByteArray BORV_Protocol::buildThr2(quint32 flag, const THR2_Typ& record) const {
    return queryOrSetting(flag, CommandWords::THR2,
                          [&](RequestText& text) { text.add(record.threshold.value, 2); });
}

QByteArray BORV_Protocol::buildThf(quint32 flag, const THF_Typ& record) const {
    return queryOrSetting(flag, CommandWords::THF,
                          [&](RequestText& text) { text.add(record.threshold.value); });
}

QByteArray BORV_Protocol::buildIor(quint32 flag, const IOR_Typ& record) const {
    return queryOrSetting(flag, CommandWords::IOR,
                          [&](RequestText& text) { text.add(record.threshold.value, 6); });
}

QByteArray BORV_Protocol::buildBsl2(quint32 flag, const BSL2_Typ& record) const {
    return queryOrSetting(flag, CommandWords::BSL2,
                          [&](RequestText& text) { text.add(record.threshold.value, 2); });
}

// The record is not read, since a bare query carries nothing from it; the same holds for the other
// builders that use queryOnly.
QByteArray BORV_Protocol::buildSmpinf(quint32 flag, const SMPINF_Typ&) const {
    return queryOnly(flag, CommandWords::SMPINF);
}

QByteArray BORV_Protocol::buildSrlv(quint32 flag, const SRLV_Typ& record) const {
    return queryOrSetting(flag, CommandWords::SRLV,
                          [&](RequestText& text) { text.add(record.level.value); });
}

// The answer is binary: answerSizer tells its full length and parseAnswer passes it to readFile.
QByteArray BORV_Protocol::buildGetfile(quint32 flag, const GETFILE_Typ&) const {
    return queryOnly(flag, CommandWords::GETFILE);
}

QByteArray BORV_Protocol::buildHdfg(quint32 flag, const HDFG_Typ& record) const {
    return queryOrSetting(flag, CommandWords::HDFG,
                          [&](RequestText& text) { text.add(record.value.value); });
}

// Seven values from the largest unit down to the second, with the time difference last; the order
// is fixed by position.
QByteArray BORV_Protocol::buildDate2(quint32 flag, const DATE2_Typ& record) const {
    return queryOrSetting(flag, CommandWords::DATE2, [&](RequestText& text) {
        text.add(record.year.value)
            .add(record.month.value)
            .add(record.day.value)
            .add(record.hour.value)
            .add(record.minute.value)
            .add(record.second.value)
            .add(record.timeDifference.value);
    });
}

// The port comes second, between the address and the netmask. These members are passed directly,
// without the `.value` used for the other records.
QByteArray BORV_Protocol::buildNet(quint32 flag, const IP_SettingTyp& record) const {
    return queryOrSetting(flag, CommandWords::NET, [&](RequestText& text) {
        text.add(record.ip).add(record.portValue).add(record.netmask).add(record.gateway);
    });
}

// Its answer also settles how later DAT answers are read, through the field count that parseMinf
// stores.
QByteArray BORV_Protocol::buildMinf(quint32 flag, const MINF_Typ&) const {
    return queryOnly(flag, CommandWords::MINF);
}

QByteArray BORV_Protocol::buildConntm(quint32 flag, const CONNTM_Typ& record) const {
    return queryOrSetting(flag, CommandWords::CONNTM,
                          [&](RequestText& text) { text.add(record.sec.value); });
}

QByteArray BORV_Protocol::buildAut(quint32 flag, const AUT_Typ&) const {
    return queryOnly(flag, CommandWords::AUT);
}

// The request is the same for both trace layouts; parseAnswer picks one from the stored MINF
// count.
QByteArray BORV_Protocol::buildDat(quint32 flag, const DAT_Typ&) const {
    return queryOnly(flag, CommandWords::DAT);
}

QByteArray BORV_Protocol::buildAve(quint32 flag, const AVE_Typ&) const {
    return queryOnly(flag, CommandWords::AVE);
}

// The event number goes into the query itself, so it must be set before the call; a setting flag
// gives empty bytes.
QByteArray BORV_Protocol::buildEvn2(quint32 flag, const EVN2_Typ& record) const {
    return queryWithArguments(flag, CommandWords::EVN2,
                              [&](RequestText& text) { text.add(record.eventNum.value); });
}

// The event location leads, followed by the four positions x1 to x4 in that order.
QByteArray BORV_Protocol::buildSplice(quint32 flag, const SPLICE_Typ& record) const {
    return queryWithArguments(flag, CommandWords::SPLICE, [&](RequestText& text) {
        text.add(record.eventLocation.value, 2)
            .add(record.x1.value, 2)
            .add(record.x2.value, 2)
            .add(record.x3.value, 2)
            .add(record.x4.value, 2);
    });
}

QByteArray BORV_Protocol::buildReflct(quint32 flag, const REFLCT_Typ& record) const {
    return queryWithArguments(flag, CommandWords::REFLCT, [&](RequestText& text) {
        text.add(record.eventNum.value, 2).add(record.peakLocation.value, 2);
    });
}

// Carries the same two positions as buildTlos; only the command word tells the two requests apart.
QByteArray BORV_Protocol::buildLos2(quint32 flag, const LOS2_Typ& record) const {
    return queryWithArguments(flag, CommandWords::LOS2, [&](RequestText& text) {
        text.add(record.x1.value, 2).add(record.x2.value, 2);
    });
}

QByteArray BORV_Protocol::buildTlos(quint32 flag, const TLOS_Typ& record) const {
    return queryWithArguments(flag, CommandWords::TLOS, [&](RequestText& text) {
        text.add(record.x1.value, 2).add(record.x2.value, 2);
    });
}

QByteArray BORV_Protocol::buildOfs(quint32 flag, const OFS_Typ& record) const {
    return queryOrSetting(flag, CommandWords::OFS,
                          [&](RequestText& text) { text.add(record.relativeDis.value, 2); });
}

QByteArray BORV_Protocol::buildStatus(quint32 flag, const STATUS_Typ&) const {
    return queryOnly(flag, CommandWords::STATUS);
}

QByteArray BORV_Protocol::buildErr(quint32 flag, const ERR_Typ&) const {
    return queryOnly(flag, CommandWords::ERR);
}

QByteArray BORV_Protocol::buildWav(quint32 flag, const WAV_Typ&) const {
    return queryOnly(flag, CommandWords::WAV);
}

// Six positional values; the pulse comes last, after the sampling and interval values.
QByteArray BORV_Protocol::buildSmpprm(quint32 flag, const SMPPRM_Typ& record) const {
    return queryOrSetting(flag, CommandWords::SMPPRM, [&](RequestText& text) {
        text.add(record.samplingPoint.value)
            .add(record.samplingGap.value)
            .add(record.samplingAdd.value)
            .add(record.samplingMul.value)
            .add(record.intervalPoint.value)
            .add(record.pulse.value);
    });
}

QByteArray BORV_Protocol::buildApdld(quint32 flag, const APDLD_Typ& record) const {
    return queryOrSetting(flag, CommandWords::APDLD, [&](RequestText& text) {
        text.add(record.apdVolt.value, 2).add(record.ldVolt.value, 2);
    });
}

QByteArray BORV_Protocol::buildSglnk(quint32 flag, const SGLNK_Typ& record) const {
    return queryOrSetting(flag, CommandWords::SGLNK, [&](RequestText& text) {
        text.add(record.selAmp.value).add(record.firstRef.value).add(record.secondGain.value);
    });
}

// parseAnswer gives Unkonwn for an answer to this word, so no record is filled from it.
QByteArray BORV_Protocol::buildRdmv(quint32 flag, const RDMV_Typ&) const {
    return queryOnly(flag, CommandWords::RDMV);
}

QByteArray BORV_Protocol::buildSlftst(quint32 flag, const SLFTST_Typ&) const {
    return queryOnly(flag, CommandWords::SLFTST);
}

QByteArray BORV_Protocol::buildDlmode(quint32 flag, const DLMODE_Typ& record) const {
    return queryOrSetting(flag, CommandWords::DLMODE,
                          [&](RequestText& text) { text.add(record.value.value); });
}

QByteArray BORV_Protocol::buildUsbmode(quint32 flag, const USBMODE_Typ& record) const {
    // The one word sent as a bare query and with a mode name rather than a number.
    static constexpr const char* modeNames[] = {"TMC", "COM"};
    // Without a question mark the text does not show that it is a query, so Command::query must
    // say so for parseAnswer to read the answer as fields.
    if (flag == queryFlag)
        return QByteArray(CommandWords::usbmode);
    // The status is an index into modeNames: 0 sends "TMC" and 1 sends "COM". From 2 on the result
    // is empty, and the test has to come before the lookup to keep it inside the array.
    if (flag != settingFlag || record.status.value >= std::size(modeNames))
        return {};
    return QByteArray(CommandWords::usbmode) + ' ' + modeNames[record.status.value];
}
