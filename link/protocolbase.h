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

    // Payload of the exchange just parsed, shared by both families and the protocol object.
    static QByteArray lastAnswer;
};

Q_DECLARE_METATYPE(ProtocolBase::ParseResult)

#endif
