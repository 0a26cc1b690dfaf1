#ifndef KESTRANE_PROTOCOLS_TAMREK_TAMREK_PROTOCOL_H
#define KESTRANE_PROTOCOLS_TAMREK_TAMREK_PROTOCOL_H

#include "link/answerbound.h"
#include "link/command.h"
#include "link/protocolbase.h"
#include "protocols/borv/param.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/tk_param.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// The TAMREK family: frames over TCP, short text commands over the serial link, on top of the
// family's model. About 290 KiB with its buffers, so it is only ever made on the heap.
class TAMREK_Protocol : public ProtocolBase, public TK_param {
    Q_OBJECT
public:
    TAMREK_Protocol();
    ~TAMREK_Protocol() override;

    int lastErrorCode() override;
    QString errorText() override;
    ParseResult parseAnswer(QByteArray answer) override;
    int checkUserCommand(QByteArray line) override;
    QByteArray packFrame(QByteArray bytes) override;
    bool answersCommand() const override { return !pushedFrame; }
    void resumeCommand() override;

    // The largest answer the command can get, in bytes; AnswerBound::none when its table gives
    // no bound.
    static qint64 largestAnswer(const Command& command);
    // Frame commands' answers declare their size in their length fields.
    static AnswerSizer answerSizer(const Command& command);

    // The console's view of a sent frame: the name field, then every further byte as "/x" and
    // two hex digits. Empty for serial commands.
    QByteArray displayText(QByteArray frame) const;

    // Cuts an answer into the frames glued in it, in order; the pieces concatenate to exactly
    // the answer, and text or "time out" stays one piece.
    static QList<QByteArray> splitFrames(const QByteArray& answer);
    // Module recognition: true when the answer begins with a known model name, which then
    // becomes the name of every later frame. The module kind never changes here.
    bool checkHeader(QByteArray answer);
    // Removes the next field from the front of a serial answer; CR LF stands for a missing one.
    static QString takeField(QByteArray& text);
    // The code of the module's own serial answer text the answer is (0 "setup succeeded", 1 to 5
    // its refusals), -1 for any other answer.
    static int answerTextCode(const QByteArray& answer);

    // 0 sends "NavroOtdr-5200X", 1 "PD-OTDR-MODULE"; other kinds keep the name. The heartbeat
    // is set again every time, under the current name.
    void setModuleKind(int kind);
    QByteArray modelName() const;
    // For tests only: puts back the name the object started with.
    void resetModelName();

    QByteArray buildStartMeasure(const StartMeasureTyp& record) const;
    QByteArray buildStartMeasureLong(const StartMeasureLongTyp& record) const;
    QByteArray buildCancelMeasure(quint32 stopKind) const;
    // Empty bytes when a field lacks its NUL: the module would read past it.
    QByteArray buildSetIP(const SetIpTyp& record) const;
    QByteArray buildHeartbeat() const;
    QByteArray buildAckFrame() const;
    QByteArray buildCheckMeaStatus() const;
    QByteArray buildSetMeasureParams(const MeasureParamsTyp& record) const;
    QByteArray buildSetResetPeriod(quint32 minutes) const;

    // Serial texts, Latin-1 without line end. Flag 1 gives the query, 0 the setting and
    // anything else empty bytes for ifconfig and vlanid; the others are their bare word.
    QByteArray buildIfconfig(quint32 flag, const param::IfconfigTyp& record) const;
    QByteArray buildVlanid(quint32 flag, const QString& record) const;
    QByteArray buildIpreset(quint32 flag, const QString& record) const;
    QByteArray buildReboot(quint32 flag, const QString& record) const;
    QByteArray buildVersion(quint32 flag, const VersionTyp& record) const;
    QByteArray buildApdtemp(quint32 flag, float record) const;
    QByteArray buildCputemp(quint32 flag, float record) const;
    QByteArray buildWavelength(quint32 flag, const WavelengthTyp& record) const;
    QByteArray buildModulesn(quint32 flag, const QString& record) const;
    QByteArray buildLdapdcfg(quint32 flag, quint32 record) const;
    QByteArray buildSavemerge(quint32 flag, quint32 record) const;
    QByteArray buildRs232cali(quint32 flag, quint32 record) const;

    int moduleKind = 0;
    Command current;
    Command previous;
    Command user;
    Command heartbeat;
    QList<quint32> validIds;
    QMap<int, QString> words;      // by serial key, 0 "ifconfig" to 11 "rs232cali"
    QStringList stateCodeNames;    // by state code 0 to 255, empty where unnamed
    QStringList serialAnswerTexts; // by serial answer code 0 to 5

private:
    // A frame that is no answer of the command in flight (mode 1 or the heartbeat).
    ParseResult readPushedFrame(const QByteArray& piece);
    ParseResult readOwnFrame(const QByteArray& piece);
    ParseResult readOwnText(const QByteArray& answer);
    void adoptFrameId(quint32 id);
    ParseResult dispatch(const QByteArray& answer);
    // A frame is read in the layout of `layout`, by default the current code.
    ParseResult dispatch(const QByteArray& answer, quint32 layout);
    ParseResult dispatchFrame(const QByteArray& piece, quint32 layout);
    ParseResult dispatchText(const QByteArray& answer);

    // Frame handlers take the whole piece and read its parameters through a bounded cursor.
    ParseResult parseStateCode(quint32& target, const QByteArray& piece);
    ParseResult parseWorkStatus(std::array<quint32, 6>& target, const QByteArray& piece);
    ParseResult parseResult(ResultTyp& target, const QByteArray& piece);
    ParseResult parseResultKind1(ResultKind1Typ& target, const QByteArray& piece);
    ParseResult parseTrace(TraceTyp& target, const QByteArray& piece);
    ParseResult parseTraceKind1(TraceKind1Typ& target, const QByteArray& piece);

    ParseResult parseIfconfig(param::IfconfigTyp& target, const QByteArray& answer);
    ParseResult parseVlanid(QString& target, const QByteArray& answer);
    ParseResult parseVersion(VersionTyp& target, const QByteArray& answer);
    ParseResult parseApdtemp(float& target, const QByteArray& answer);
    ParseResult parseCputemp(float& target, const QByteArray& answer);
    ParseResult parseWavelength(WavelengthTyp& target, const QByteArray& answer);
    ParseResult parseModulesn(QString& target, const QByteArray& answer);
    ParseResult parseTemperature(float& target, const QByteArray& answer, quint32 key,
                                 const char* lostHead, const char* lostData, float divisor);
    QByteArray serialKey(quint32 key, const char* after) const;

    // The only place the name changes, so the heartbeat always carries the current one.
    void switchModelName(const QByteArray& name);
    void rebuildHeartbeat();
    QByteArray emptyFrame(quint32 id) const;
    QByteArray wordFrame(quint32 id, quint32 value) const;
    QByteArray bareWord(quint32 key) const;

    QByteArray headerModelName;
    // Built once per known name: frames may switch the name back and forth.
    std::array<QByteArray, ModelNames::knownCount> heartbeatFrames;
    // While a pushed frame is reported under its own id, the command still waiting for its
    // answer and the last command stand aside here.
    bool pushedFrame = false;
    Command awaited;
    Command awaitedPrevious;
};

#endif
