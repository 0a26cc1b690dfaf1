#ifndef KESTRANE_PROTOCOLS_TAMREK_TK_PARAM_H
#define KESTRANE_PROTOCOLS_TAMREK_TK_PARAM_H

#include "protocols/borv/measurechoices.h"
#include "protocols/borv/param.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The TAMREK parameter and result model: option tables, the values last read from the module
// and the records the frame and serial builders take. Every number starts at zero, in dirty
// memory too. With its sample buffers it is about 290 KiB, so it lives only on the heap.
class TK_param {
public:
    // The thirteen leading words of a result frame, in frame order.
    struct ResultHeadTyp {
        quint32 SampleRate_Hz = 0;
        quint32 MeasureLength_m = 0;
        quint32 PulseWidth_ns = 0;
        quint32 Lambda_nm = 0;
        quint32 MeasureTime_ms = 0;
        float IOR = 0;
        float FiberLength = 0;
        float FiberLoss = 0;
        float FiberAttenCoef = 0;
        float NonRelectThreshold = 0;
        float EndThreshold = 0;
        quint32 OtdrMode = 0;
        quint32 MeasureMode = 0;
    };

    // The sixteen header words of a kind 1 module's result and trace frames.
    struct ResultHeadKind1Typ : ResultHeadTyp {
        std::array<quint32, 3> extra{}; // sent by the module, not used by the program
    };

    struct ResultTyp : ResultHeadTyp {
        static constexpr quint32 capacity = 38000;
        quint32 sampleCount = 0;
        quint16 samples[capacity]{};
    };

    struct ResultKind1Typ : ResultHeadKind1Typ {
        static constexpr quint32 capacity = 38000;
        quint32 sampleCount = 0;
        quint16 samples[capacity]{};
    };

    struct TraceTyp {
        static constexpr quint32 capacity = 32000;
        quint32 sampleCount = 0;
        quint16 samples[capacity]{};
    };

    struct TraceKind1Typ : ResultHeadKind1Typ {
        static constexpr quint32 capacity = 32000;
        quint32 sampleCount = 0;
        quint16 samples[capacity]{};
    };

    struct VersionTyp {
        QString softwareVersion;
        QString buildTime;
    };

    // Wavelengths in nm; 0 marks an empty entry.
    using WavelengthTyp = std::array<quint32, 16>;

    // Start of a measurement, module kind 0. Words 1 and 2 are sent as 0 by every caller;
    // word 2 is forced to 0 by the builder.
    struct StartMeasureTyp {
        quint32 otdrMode = 0; // 0 idle, 1 average, 2 real time
        quint32 word1 = 0;
        quint32 reserved2 = 0;
        quint32 dataRefresh = 0;   // 1: intermediate curves during an average measurement
        quint32 refreshPeriod = 0; // ms; in real-time mode also the measuring time
        quint32 wavelength = 0;    // nm
        quint32 range = 0;         // m, 0 automatic
        quint32 pulseWidth = 0;    // ns, 0 automatic
        quint32 measureTime = 0;   // ms
        float ior = 0;
        float endThreshold = 0;  // dB
        float lossThreshold = 0; // dB, 0 automatic
    };

    // Start of a measurement, module kind 1: the short record and four more words; word 15 is
    // forced to 0 by the builder.
    struct StartMeasureLongTyp : StartMeasureTyp {
        float reflectThreshold = 0; // dB
        float word13 = 0;
        float backscatter = 0; // dB
        quint32 reserved15 = 0;
    };

    // Extra measurement parameters, module kind 0; words 4 to 7 are forced to 0 by the builder.
    struct MeasureParamsTyp {
        float reflectThreshold = 0;   // dB
        quint32 samplingAccuracy = 0; // 0 standard, 1 high
        quint32 ghost = 0;            // 0 do not search, 1 search and exclude
        float backscatter = 0;        // dB
        std::array<quint32, 4> reserved{};
    };

    // Network settings as three NUL-terminated, NUL-padded texts.
    struct SetIpTyp {
        static constexpr int fieldSize = 16;

        // Refuses, and leaves the record as it was, when any text exceeds 15 Latin-1 bytes: a
        // cut address would send the module somewhere else.
        bool setTexts(const QString& addressText, const QString& netmaskText,
                      const QString& gatewayText);

        char ip[fieldSize]{};
        char netmask[fieldSize]{};
        char gateway[fieldSize]{};
    };

    TK_param();
    ~TK_param();

    std::array<quint32, 2> wavelengths{{1310, 1550}};
    std::array<quint32, 8> ranges{{0, 1000, 5000, 10000, 30000, 60000, 100000, 180000}};
    std::array<quint32, 13> pulseWidths{
        {5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480}};
    std::array<quint32, 5> averagingTimes{{15, 30, 60, 120, 180}};
    std::array<double, MeasureChoices::waveCount> backscatterDefaults{};

    ResultTyp result;
    ResultKind1Typ resultKind1;
    TraceTyp trace;
    TraceKind1Typ traceKind1;

    std::array<quint32, 6> workStatus{}; // WorkMode, WaveLength, Range, Pulse, Time, RunTime
    quint32 stateCode = 0;
    param::IfconfigTyp network;
    QString vlan;
    VersionTyp version;
    float apdTemperature = 0;
    float cpuTemperature = 0;
    WavelengthTyp moduleWavelengths{};
    QString serialNumber;
};

#endif
