#ifndef KESTRANE_TOOLS_TFTPSERVER_TFTPFAULTS_H
#define KESTRANE_TOOLS_TFTPSERVER_TFTPFAULTS_H

#include <QHash>
#include <QString>

// Misbehaviour the server can be told to show; the defaults make a well-behaved server.
struct TftpFaults {
    struct ErrorReply {
        quint16 code = 0;
        QString message;
    };
    // A request for one of these names is answered with this ERROR.
    QHash<QString, ErrorReply> errorFor;
    // Requests get no answer at all.
    bool silent = false;
    // The n-th packet a transfer sends (from 1) is counted but never leaves; 0 drops nothing.
    int dropSentPacket = 0;
    // DATA block n (from 1, unwrapped) goes out twice; 0 duplicates nothing.
    int duplicateDataBlock = 0;
    // Once per transfer, a packet that would corrupt it arrives from another port.
    bool foreignPacket = false;
    // After k blocks the transfer falls silent; 0 never.
    int stopAfterBlocks = 0;
    // Wait before each block's DATA or ACK.
    int delayPerBlockMs = 0;
    // Resend after this long without an answer, at most maxResends times.
    int retryMs = 1000;
    int maxResends = 5;
};

struct TftpServerCounters {
    int requests = 0;
    int packetsSent = 0;
    int packetsDropped = 0;
    int packetsReceived = 0;
    int resends = 0;
    int errorsReceived = 0;
    // ERROR packets with code 5 that came back to the foreign port.
    int foreignErrors = 0;
    int transfersDone = 0;
};

#endif
