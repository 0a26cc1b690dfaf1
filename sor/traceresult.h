#ifndef KESTRANE_SOR_TRACERESULT_H
#define KESTRANE_SOR_TRACERESULT_H

#include <QtGlobal>

// Capacities of the trace record; counts read from files are limited to them.
constexpr int TraceArrayLength = 262144;
constexpr int ModuleEventCapacity = 50;
constexpr int EventValueCapacity = 25;
constexpr int GhostCapacity = 50;
constexpr int OverviewCapacity = 298;
constexpr int DisplayEventCapacity = 100;
constexpr int SubEventCapacity = 10;
constexpr int TraceTextLength = 32;
constexpr int TraceLongTextLength = 256;

// Levels, losses and reflectances in 0.001 dB, attenuations in 0.001 dB/km, positions in
// samples, distances in metres.
struct ModuleEvent {
    quint8 Type = 0;
    qint32 Position = 0;
    quint32 EndPosition = 0;
    qint32 Loss = 0;
    qint32 Reflectance = 0;
    qint32 Attenuation = 0;
    qint32 CumLoss = 0;
    qint32 ValueCount = 0;
    qint32 Values[EventValueCapacity] = {};
};

struct DisplaySubEvent {
    quint8 Type = 0;
    quint32 Start = 0;
    quint32 End = 0;
    char DistanceText[12] = {};
    qint32 Loss = 0;
    char LossText[8] = {};
    qint32 Reflectance = 0;
    char ReflText[8] = {};
};

// One row of the event table.
struct DisplayEvent {
    quint8 Number = 0;
    char Label[5] = {};
    quint8 Type = 0;
    quint32 Start = 0;
    quint32 End = 0;
    char DistanceText[12] = {};
    qint32 Loss = 0;
    quint8 LossPass = 0;
    char LossText[8] = {};
    qint32 Reflectance = 0;
    quint8 ReflPass = 0;
    char ReflText[8] = {};
    qint32 Attenuation = 0;
    char AttenText[8] = {};
    qint32 CumLoss = 0;
    char CumLossText[8] = {};
    quint8 EventPass = 0;
    quint8 InSpan = 0;
    quint8 Inserted = 0;
    char Note[33] = {};
    qint16 SubCount = 0;
    DisplaySubEvent Subs[SubEventCapacity] = {};
};

// One trace in memory, about 70 KB. Every field starts at zero, which is the cleared record.
// It is never copied: its owner (TraceStore) keeps it on the heap and lends it out by pointer.
struct TraceResult {
    TraceResult() = default;
    TraceResult(const TraceResult&) = delete;
    TraceResult& operator=(const TraceResult&) = delete;

    quint32 AcqRange = 0;
    quint32 Wavelength = 0;
    quint32 PulseWidth = 0;
    quint32 DisplayPulseWidth = 0;
    quint32 AverageTime = 0;
    quint32 ElapsedTime = 0;
    quint32 PointCount = 0;
    quint32 DateTime = 0;
    quint16 MapRevisionNo = 0;
    float GroupIndex = 0;
    float Backscatter = 0;
    float LossThreshold = 0;
    float ReflThreshold = 0;
    float EndThreshold = 0;
    float Resolution = 0;
    quint8 LanguageCh = 0;
    quint8 FeetUnits = 0;
    quint8 ModuleEventCount = 0;
    quint8 EndEventNo = 0;
    qint32 TotalLoss = 0;
    qint32 Attenuation = 0;
    float FibreLength = 0;
    qint32* Samples = nullptr;
    quint32 ScaleFactor = 0;
    // 32-bit words; read as floats (through memcpy) when SampleType is "float".
    quint32* WorkTrace = nullptr;
    quint32* StoredTrace = nullptr;
    quint32* SpareTrace = nullptr;
    ModuleEvent ModuleEvents[ModuleEventCapacity] = {};
    qint32 GhostCount = 0;
    quint32 GhostStart[GhostCapacity] = {};
    quint8 GhostType[GhostCapacity] = {};
    char CableId[TraceTextLength] = {};
    char FibreId[TraceTextLength] = {};
    char OriginLocation[TraceTextLength] = {};
    char EndLocation[TraceTextLength] = {};
    char Operator[TraceTextLength] = {};
    char UserText1[TraceTextLength] = {};
    char Comment[TraceTextLength] = {};
    char Supplier[TraceTextLength] = {};
    char ModuleId[TraceTextLength] = {};
    char ModuleSerial[TraceTextLength] = {};
    char SoftwareRevision[TraceTextLength] = {};
    char OtherInfo[TraceTextLength] = {};
    qint32 OverviewCount = 0;
    qint32 Overview[OverviewCapacity] = {};
    quint32 SpanStart = 0;
    quint32 SpanEnd = 0;
    quint32 AuxValue1 = 0;
    quint16 iSample = 0;
    quint32 EventWindow = 0;
    quint32 AuxValue2 = 0;
    quint32 ExtraSamples = 0;
    quint32 FrontPanelSample = 0;
    quint32 StoredTraceCount = 0;
    quint32 MarkerA = 0;
    quint32 MarkerB = 0;
    quint8 FilterKind = 0;
    quint8 WaveletKind = 0;
    quint32 WaveletParam1 = 0;
    quint32 WaveletParam2 = 0;
    quint8 IirKind = 0;
    quint32 LowpassParam = 0;
    double KalmanParam1 = 0;
    double KalmanParam2 = 0;
    qint32 UserValueB1 = 0;
    qint32 UserValueB2 = 0;
    qint32 UserValueC1 = 0;
    qint32 UserValueC2 = 0;
    qint32 UserValueC3 = 0;
    char UserText2[TraceTextLength] = {};
    char UserTag1[TraceTextLength] = {};
    char UserTag2[TraceTextLength] = {};
    char UserTag3[TraceTextLength] = {};
    char UserTag4[TraceTextLength] = {};
    quint8 ThresholdsSet = 0;
    float LossLimitA = 0;
    float LossLimitB = 0;
    float ReflectanceLimit = 0;
    float TotalLossLimit = 0;
    float OrlLimit = 0;
    float Orl = 0;
    char SampleType[TraceTextLength] = {};
    quint8 DisplayEventCount = 0;
    DisplayEvent DisplayEvents[DisplayEventCapacity] = {};
    quint8 FirstSpanEvent = 0;
    quint8 LastSpanEvent = 0;
    quint8 TotalLossPass = 0;
    quint8 OrlPass = 0;
    quint8 AllPass = 0;
    quint8 SpanFlag = 0;
    char UserLongText1[TraceLongTextLength] = {};
    char UserLongText2[TraceLongTextLength] = {};
    quint8 DirectionAB = 0;
    quint8 EventSource = 0;
    quint8 RecordFlagSet = 0;
    // 1 when TotalLoss, Attenuation and the rows' CumLoss come from the KeyEvents of a file
    // without the own block, where a gain makes them negative; 0 for the module's own values.
    quint8 KeyEventLosses = 0;
};

#endif
