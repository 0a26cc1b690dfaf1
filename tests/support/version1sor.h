#ifndef KESTRANE_TESTS_SUPPORT_VERSION1SOR_H
#define KESTRANE_TESTS_SUPPORT_VERSION1SOR_H

#include <QByteArray>
#include <QtEndian>

// A file laid out as SR-4731 version 1: a Map without its "Map" name (revision 100, size,
// block count, then one name, revision and size per block) and the blocks behind it.
inline QByteArray version1SorFile() {
    const auto u16 = [](quint16 v) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(v, bytes.data());
        return bytes;
    };
    const auto u32 = [](quint32 v) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(v, bytes.data());
        return bytes;
    };
    constexpr quint32 BlockSize = 40;
    QByteArray entries;
    QByteArray blocks;
    const char* const names[] = {"GenParams", "SupParams", "FxdParams", "DataPts"};
    for (const char* name : names) {
        entries += QByteArray(name) + '\0' + u16(100) + u32(BlockSize);
        QByteArray block = QByteArray(name) + '\0';
        block.append(int(BlockSize) - block.size(), '\0');
        blocks += block;
    }
    const quint32 mapSize = 8 + quint32(entries.size());
    return u16(100) + u32(mapSize) + u16(quint16(1 + 4)) + entries + blocks;
}

#endif
