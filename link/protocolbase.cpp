#include "protocolbase.h"

#include <QMetaType>

QByteArray ProtocolBase::lastAnswer;

ProtocolBase::ProtocolBase() : QObject(nullptr) {
    resultNames << "Unkonwn"
                << "ResultOK"
                << "CheckError"
                << "ParseError"
                << "Timeout";
    // Signals are connected by signature strings that spell the type this way.
    qRegisterMetaType<ProtocolBase::ParseResult>("protocol::ParseResult");
}
