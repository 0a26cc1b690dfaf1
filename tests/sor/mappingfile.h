#ifndef KESTRANE_TESTS_SOR_MAPPINGFILE_H
#define KESTRANE_TESTS_SOR_MAPPINGFILE_H

#include <QByteArray>
#include <QVector>
#include <cstdint>

// Raw SOR files for the mapping's reader side, laid out field by field with SorBuilder and
// independent of the program's writer. The defaults make a plain revision-213 file; tests turn
// the knobs the mapping reads.
struct MappedKeyEvent {
    uint32_t time = 0; // 100 ps
    QByteArray code = "1F9999";
    int16_t loss = 0;
    int32_t cumLoss = 0; // own block
};

struct MappedDisplayEvent {
    QByteArray code = "1F9999";
    uint32_t start = 0;
    int32_t cumLoss = 0;
    QVector<QByteArray> subCodes;
};

struct MappingFile {
    uint16_t revision = 213;
    // Any other name gives a foreign own block of a few bytes.
    QByteArray ownBlockName = "UserName";

    QByteArray supplier = "maker";
    QByteArray softwareRevision = "1.0";
    QByteArray other = "other";

    QByteArray units = "mt";
    uint16_t pulseWidth = 100;
    uint32_t dataSpacing = 20000;
    uint32_t groupIndex = 150000;
    uint16_t backscatter = 800;
    int32_t rangeDistance = 50000;
    int32_t frontPanelOffset = 0;
    uint16_t reflThreshold = 40000;

    QVector<MappedKeyEvent> events;
    int32_t totalLoss = 0;                                    // KeyEvents summary
    QVector<uint16_t> points = QVector<uint16_t>(100, 50000); // as stored: K minus the level
    uint16_t scaleFactor = 1000;

    uint16_t reflExcess = 0;
    uint16_t displayPulseWidth = 0;
    uint32_t spanStart = 0;
    uint32_t spanEnd = 0;
    uint32_t extraSamples = 0;
    QVector<uint32_t> storedTrace;
    QVector<MappedDisplayEvent> displayEvents;
    uint8_t firstSpanEvent = 0;
    uint8_t lastSpanEvent = 0;

    QByteArray bytes() const;

private:
    QByteArray ownBlock() const;
};

#endif
