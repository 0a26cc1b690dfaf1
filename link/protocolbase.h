#ifndef KESTRANE_LINK_PROTOCOLBASE_H
#define KESTRANE_LINK_PROTOCOLBASE_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The five operations both protocol families implement, and the result of one exchange.
class ProtocolBase : public QObject {
    Q_OBJECT
public:
    enum ParseResult {
        Unkonwn = 0,
        ResultOK = 1,
        CheckError = 2,
        ParseError = 3,
        Timeout = 4,
        DeviceError = 5,
    };

    ProtocolBase();

    QStringList resultNames;
    int errorCode = 0;

    virtual int lastErrorCode() = 0;
    virtual QString errorText() = 0;
    virtual ParseResult parseAnswer(QByteArray answer) = 0;
    virtual int checkUserCommand(QByteArray line) = 0;
    virtual QByteArray packFrame(QByteArray bytes) = 0;
    // False when the piece just parsed was a frame the module sent of its own accord while a
    // command waited for its answer; resumeCommand() then makes that command the current one
    // again, so its own answer is read as such. A family whose module only ever answers what
    // it was asked keeps both as they are.
    virtual bool answersCommand() const { return true; }
    virtual void resumeCommand() {}

    // Payload of the exchange just parsed, shared by both families and the protocol object.
    static QByteArray lastAnswer;
};

Q_DECLARE_METATYPE(ProtocolBase::ParseResult)

#endif
