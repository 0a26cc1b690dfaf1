#ifndef KESTRANE_LINK_LINKEND_H
#define KESTRANE_LINK_LINKEND_H

#include <QMetaType>

// Why the module link ended, as the layer that saw it knows it. It travels as this value up to
// the window, which alone turns it into words.
enum class LinkEnd {
    PeerClosed,       // the module closed the TCP connection
    PortLost,         // the serial port or the USB device failed
    NoAnswer,         // the command's last try went unanswered
    HeartbeatSilence, // the heartbeat went unanswered
    AnswerNeverEnded, // an answer never fell quiet and the program closed the link
};

Q_DECLARE_METATYPE(LinkEnd)

#endif
