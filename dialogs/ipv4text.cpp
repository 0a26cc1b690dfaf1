#include "dialogs/ipv4text.h"

#include <QStringList>

bool isIpv4Text(const QString& text) {
    const QStringList octets = text.split('.');
    if (octets.size() != 4)
        return false;
    for (const QString& octet : octets) {
        if (octet.isEmpty() || octet.size() > 3)
            return false;
        for (const QChar c : octet) {
            // Keeps out signs and blanks, which toInt would accept, as in "+1".
            if (c < '0' || c > '9')
                return false;
        }
        if (octet.toInt() > 255)
            return false;
    }
    return true;
}

QString plainIpv4(const QString& text) {
    if (!isIpv4Text(text))
        return text;
    QStringList octets;
    for (const QString& octet : text.split('.'))
        octets.append(QString::number(octet.toInt(nullptr, 10)));
    return octets.join('.');
}
