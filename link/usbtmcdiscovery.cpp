/*
 * Finds the node name of a USB-TMC device by walking sysfs. The usbtmcN entries are sorted by
 * number, each is followed to its USB device, and the two id files there form an identity string
 * that is searched for both substrings. The first match ends the search; entries that cannot be
 * resolved or read are passed over.
 */
#include "link/usbtmcdiscovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// idVendor and idProduct hold four hex digits and a line end; anything longer is not an id.
constexpr qint64 idFileLimit = 16;

QByteArray readId(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops the line end, which would otherwise sit in the middle of the identity string.
    // An unreadable file and a blank one both give an empty id.
    return file.read(idFileLimit).trimmed();
}

// usbtmcN entries sorted by N, so usbtmc2 comes before usbtmc10.
std::vector<std::pair<int, QString>> nodesInOrder(const QDir& usbmisc) {
    // At most six digits are accepted, so the number always fits an int.
    static const QRegularExpression nodeName(QStringLiteral("^usbtmc(\\d{1,6})$"));
    std::vector<std::pair<int, QString>> nodes;
    const QStringList names = usbmisc.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = nodeName.match(name);
        if (match.hasMatch())
            nodes.emplace_back(match.captured(1).toInt(), name);
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

} // namespace

QString findUsbTmcNode(const QString& sysRoot, const QByteArray& first, const QByteArray& second) {
    std::printf("Start\n");
    const QDir usbmisc(sysRoot + QStringLiteral("/class/usbmisc"));
    for (const auto& node : nodesInOrder(usbmisc)) {
        const QString& name = node.second;
        // "device" leads to the USB interface; the ids belong to the USB device above it.
        const QString interfacePath =
            QFileInfo(usbmisc.filePath(name) + QStringLiteral("/device")).canonicalFilePath();
        // The canonical path is empty when the link leads nowhere, as when the device was
        // unplugged after the listing.
        if (interfacePath.isEmpty())
            continue;
        // Drops the last path component: from .../1-2/1-2:1.0 it gives .../1-2, where the id files
        // are.
        const QString usbDevice = QFileInfo(interfacePath).absolutePath();
        const QByteArray vendor = readId(usbDevice + QStringLiteral("/idVendor"));
        const QByteArray product = readId(usbDevice + QStringLiteral("/idProduct"));
        if (vendor.isEmpty() || product.isEmpty())
            continue;
        const QByteArray identity = "vid_" + vendor + "&pid_" + product;
        std::printf("%s %s\n", name.toLocal8Bit().constData(), identity.constData());
        // Both sides are lowered, so "4E06" is found in "vid_3399&pid_4e06".
        const QByteArray folded = identity.toLower();
        if (folded.contains(first.toLower()) && folded.contains(second.toLower())) {
            std::printf("Found %s\n", name.toLocal8Bit().constData());
            std::fflush(stdout);
            return name;
        }
    }
    std::printf("No usbtmc device matches %s and %s\n", first.constData(), second.constData());
    std::fflush(stdout);
    return {};
}
