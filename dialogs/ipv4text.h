#ifndef KESTRANE_DIALOGS_IPV4TEXT_H
#define KESTRANE_DIALOGS_IPV4TEXT_H

#include <QString>

// Four decimal octets 0..255 separated by dots, nothing else: the only address text the module
// can take. The address editor can hand on "..." or a half-filled text.
bool isIpv4Text(const QString& text);
// The same address with no leading zeros: a resolver reads "010" as octal 8, the user meant 10.
// Any other text is returned as it stands.
QString plainIpv4(const QString& text);

#endif
