/*
 * Checks by pattern and then by value that a text is four dotted numbers from 0 to 255.
 */
#include "sim/dottedipv4.h"

#include <QRegularExpression>
#include <QString>

namespace sim {

bool isDottedIpv4(const QByteArray& text) {
    static const QRegularExpression pattern("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$");
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return false;
    // 300 fits the three-digit pattern and fails here.
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return true;
}

} // namespace sim
