#ifndef KESTRANE_SOR_SORIMAGE_H
#define KESTRANE_SOR_SORIMAGE_H

#include <cstdint>

// The block records of one SOR file as the reader leaves them and the writer writes them.
// Every string lives in a fixed slot and stays NUL-terminated; every count stays inside the
// slots it describes. Big enough (some 100 KB) that its owner keeps it on the heap.
class SorImage {
public:
    static constexpr int StringSize = 32;
    static constexpr int LongStringSize = 256;
    static constexpr int MapEntryCount = 8;
    static constexpr int MaxKeyEvents = 50;
    static constexpr int MaxLandmarks = 50;
    static constexpr int MaxUserEvents = 50;
    static constexpr int MaxListValues = 25;
    static constexpr int MaxGhosts = 50;
    static constexpr int OverviewSize = 298;
    static constexpr int MaxDisplayEvents = 100;
    static constexpr int MaxSubEvents = 10;
    static constexpr int LabelSize = 5;
    static constexpr int CodeSize = 8;
    // The most data points read or written: the size of the callers' sample arrays.
    static constexpr uint32_t maxDataPoints = 262144;
    static constexpr uint32_t DefaultDataPointOffset = 55000;

    using Text = char[StringSize];
    using LongText = char[LongStringSize];
    using Pair = char[3];

    struct MapEntry {
        Text name;
        uint16_t revision;
        uint32_t size;
    };
    // Slot order of the entries, whatever order the file lists them in.
    enum MapSlot { GenSlot, SupSlot, FxdSlot, KeySlot, LnkSlot, DataSlot, UserSlot, CksumSlot };
    struct MapBlock {
        Text id;
        uint16_t revision;
        uint32_t mapSize;
        uint16_t blockCount;
        MapEntry entries[MapEntryCount];
    };

    struct GenParamsBlock {
        Text id;
        Pair language;
        Text cableId;
        Text fibreId;
        uint16_t fibreType;
        uint16_t nominalWavelength;
        Text originLocation;
        Text terminatingLocation;
        Text cableCode;
        Pair dataFlag;
        int32_t userOffset;
        int32_t userOffsetDistance;
        Text operatorName;
        Text comment;
    };

    struct SupParamsBlock {
        Text id;
        Text supplierName;
        Text mainframeId;
        Text mainframeSerial;
        Text moduleId;
        Text moduleSerial;
        Text softwareRevision;
        Text other;
    };

    struct FxdParamsBlock {
        Text id;
        uint32_t dateTime;
        Pair units;
        uint16_t actualWavelength;
        int32_t acquisitionOffset;
        int32_t acquisitionOffsetDistance;
        uint16_t pulseWidthCount; // as read; only the first width is kept and one is written
        uint16_t pulseWidth;
        uint32_t dataSpacing;
        uint32_t dataPointCount;
        uint32_t groupIndex;
        uint16_t backscatter;
        uint32_t averageCount;
        uint16_t averagingTime;
        uint32_t acquisitionRange;
        int32_t acquisitionRangeDistance;
        int32_t frontPanelOffset;
        uint16_t noiseFloorLevel;
        uint16_t noiseFloorScale;
        uint16_t powerOffsetFirstPoint;
        uint16_t lossThreshold;
        uint16_t reflectanceThreshold;
        uint16_t endThreshold;
        Pair traceType;
        int32_t window[4];
    };

    struct KeyEvent {
        uint16_t number;
        uint32_t propagationTime;
        int16_t attenuationCoefficient;
        int16_t loss;
        int32_t reflectance;
        char code[CodeSize]; // six characters in the file
        Pair lossTechnique;
        int32_t markers[5];
        Text comment;
    };
    struct KeyEventsBlock {
        Text id;
        uint16_t eventCount;
        KeyEvent events[MaxKeyEvents];
        int32_t totalLoss;
        int32_t fibreStart;
        int32_t fibreLength;
        uint16_t orl;
        int32_t orlStart;
        int32_t orlFinish;
    };

    struct Landmark {
        uint16_t number;
        Pair code;
        int32_t location;
        uint16_t relatedEvent;
        int32_t gpsLongitude;
        int32_t gpsLatitude;
        uint16_t fibreCorrection;
        int32_t sheathEntering;
        int32_t sheathLeaving;
        Pair sheathUnits;
        uint16_t modeFieldDiameter;
        Text comment;
    };
    struct LnkParamsBlock {
        Text id;
        uint16_t landmarkCount;
        Landmark landmarks[MaxLandmarks];
    };

    struct DataPtsBlock {
        Text id;
        uint32_t dataPointCount;
        uint16_t scaleFactorCount; // as read; one is written
        uint16_t scaleFactor;
    };

    struct ValueList {
        uint32_t count;
        uint32_t values[MaxListValues];
    };
    struct Ghost {
        int32_t GhostStart;
        char code[StringSize];
    };
    struct SubEvent {
        char code[CodeSize];
        uint32_t start;
        uint32_t end;
        int32_t loss;
        int32_t reflectance;
    };
    struct DisplayEvent {
        uint8_t number;
        char label[LabelSize];
        char code[CodeSize];
        uint32_t start;
        uint32_t end;
        int32_t loss;
        uint8_t lossPass;
        int32_t reflectance;
        uint8_t reflPass;
        int32_t attenuation;
        int32_t cumLoss;
        uint8_t eventPass;
        uint8_t inSpan;
        uint8_t spare;
        Text text;
        uint16_t subCount;
        SubEvent subs[MaxSubEvents];
    };
    // The program's own block "UserName".
    struct UserBlock {
        Text id;
        uint16_t EventCount;
        uint16_t EndEventNo;
        int32_t EventCumLoss[MaxUserEvents];
        ValueList lists[MaxUserEvents];
        uint32_t GhostCount;
        Ghost ghosts[MaxGhosts];
        uint16_t OverviewCount;
        int32_t Overview[OverviewSize]; // levels, 0.001 dB
        uint32_t SpanStart;
        uint32_t SpanEnd;
        int32_t Attenuation;
        uint32_t AuxValue1;
        uint32_t iSample;
        uint32_t EventWindow;
        uint32_t ExtraSamples;
        uint32_t AuxValue2;
        uint32_t StoredTraceCount;
        uint32_t MarkerA;
        uint32_t MarkerB;
        Text FilterName;
        Text WaveletName;
        uint32_t WaveletParam1;
        uint32_t WaveletParam2;
        Text LowpassName;
        uint32_t LowpassParam;
        double KalmanParam1;
        double KalmanParam2;
        uint8_t ThresholdsSet;
        int32_t LossLimitA;
        int32_t LossLimitB;
        int32_t ReflectanceLimit;
        int32_t TotalLossLimit;
        int32_t OrlLimit;
        uint8_t UserValuesBSet;
        int32_t UserValueB1;
        int32_t UserValueB2;
        uint8_t UserValuesCSet;
        int32_t UserValueC1;
        int32_t UserValueC2;
        int32_t UserValueC3;
        uint8_t UserTagsSet;
        Text UserTag1;
        Text UserTag2;
        Text UserTag3;
        Text UserTag4;
        LongText LocationA;
        LongText LocationB;
        LongText LocationNote;
        int32_t Orl;
        Text SampleType;
        uint16_t ReflThresholdExcess;
        uint16_t DisplayPulseWidth;
        uint16_t ElapsedTime;
        uint16_t DisplayEventCount;
        DisplayEvent displayEvents[MaxDisplayEvents];
        uint8_t FirstSpanEvent;
        uint8_t LastSpanEvent;
        uint8_t TotalLossPass;
        uint8_t OrlPass;
        uint8_t AllPass;
        uint8_t SpanFlag;
        Text UserText1;
        LongText UserLongText1;
        Text Direction;
        LongText UserLongText2;
        Text UserText2;
        uint8_t RecordFlag;
    };

    struct CksumBlock {
        Text id;
        uint16_t checksum; // as stored in the file, or as written
    };

    SorImage() { clear(); }

    // Zeroes every record and the checksum value; K and the point limit stay.
    void clear();
    // Cuts every count to its slots, so what is sized, written and fed to the checksum agrees.
    void clampCounts();

    MapBlock map;
    GenParamsBlock genParams;
    SupParamsBlock supParams;
    FxdParamsBlock fxdParams;
    KeyEventsBlock keyEvents;
    LnkParamsBlock lnkParams;
    DataPtsBlock dataPts;
    UserBlock user;
    CksumBlock cksum;
    uint16_t computedChecksum;

    // K: data points and overview values are stored as K minus the level.
    uint32_t dataPointOffset = DefaultDataPointOffset;
};

#endif
