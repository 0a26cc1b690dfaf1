#ifndef KESTRANE_LINK_USBTMCDISCOVERY_H
#define KESTRANE_LINK_USBTMCDISCOVERY_H

#include <QByteArray>
#include <QString>

// Looks through <sysRoot>/class/usbmisc/usbtmcN in the order of N for the first device whose
// identity "vid_<idVendor>&pid_<idProduct>" holds both substrings, ignoring case. Returns its
// node name ("usbtmc2"), or an empty string when none matches. Reports each step on stdout.
QString findUsbTmcNode(const QString& sysRoot, const QByteArray& first, const QByteArray& second);

#endif
