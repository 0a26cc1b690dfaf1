/*
 * Keeps what the module answers as plain records, mostly pairs of received text and converted
 * value that a FieldSlot can point into and fill together. Each command word has its record type,
 * CmdRecordsTyp gathers one of each, and param holds two such sets beside the settings and the
 * selector tables. The constructor fills the range and label tables, while the other tables get
 * their contents from the initialisers below. The data members are public and nothing here locks,
 * so callers on several threads have to arrange their own exclusion.
 */
#ifndef KESTRANE_PROTOCOLS_BORV_PARAM_H
#define KESTRANE_PROTOCOLS_BORV_PARAM_H

#include "protocols/borv/measurechoices.h"
#include "protocols/borv/optionslot.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <array>

// The BORV parameter and result model: option tables, the current settings and one record per
// command word, both as the module last answered (checkRecords) and as the next setting
// (setRecords). Every number starts at zero: some are read before anything writes them.
// One instance is about 2.6 MiB, so it lives on the heap or inside a heap owner.
class param {
public:
    // The member order and the padding it causes add up to the 64 bytes that param.cpp asserts, so
    // adding, removing or widening a member can stop the build there.
    struct MeasureSettingTyp {
        quint8 disRangeMode = 0;
        quint32 disRange = 0;
        quint8 pulseWidthMode = 0;
        quint32 pulseWidth = 0;
        quint32 measureTime = 0;
        quint8 aveMode = 0;
        quint16 aveCount = 0;
        quint16 aveTime = 0;
        quint32 wave = 0;
        quint32 measureMode = 0;
        float ior = 0;
        float reflectThreshold = 0;
        quint32 ghost = 0;
        float lossThreshold = 0;
        float backscatter = 0;
        quint32 endThreshold = 0;
        quint32 samplingMode = 0;
    };

    struct IP_SettingTyp {
        QString ip;
        QString port;
        // The number belonging to port, held apart instead of in a FieldPair; FieldSlot has a
        // constructor taking a QString and a quint32 for this shape.
        quint32 portValue = 0;
        QString netmask;
        QString gateway;
    };

    struct IfconfigTyp {
        QString ip;
        QString netmask;
        QString gateway;
        QString vlanid;
    };

    // One answer field as received and its converted value.
    template <typename T> struct FieldPair {
        QString text;
        // A FieldSlot can only point at quint8, qint8, quint32 or float values, so a pair of
        // another type also needs a new alternative in its variant.
        T value{};
    };

    struct LD_Typ {
        FieldPair<quint8> startEnd;
    };
    struct WLS_Typ {
        FieldPair<float> wave; // micrometres
    };
    struct ALA_Typ {
        FieldPair<quint8> mode;
        FieldPair<quint32> count;
        FieldPair<quint32> sec;
    };
    struct STP_Typ {
        FieldPair<quint8> disRangeMode;
        FieldPair<quint32> disRange;
        FieldPair<quint8> pulseWidthMode;
        FieldPair<quint32> pulseWidth;
        FieldPair<quint8> samplingMode;
    };
    struct APR_Typ {
        FieldPair<quint8> mode;
    };
    struct THS_Typ {
        FieldPair<float> threshold;
    };
    struct THR2_Typ {
        FieldPair<float> threshold;
    };
    struct THF_Typ {
        FieldPair<quint8> threshold;
    };
    struct IOR_Typ {
        FieldPair<float> threshold;
    };
    struct BSL2_Typ {
        FieldPair<float> threshold;
    };
    struct SMPINF_Typ {
        FieldPair<quint32> mode;
        FieldPair<float> count;
    };
    struct SRLV_Typ {
        FieldPair<quint8> level;
    };

    // The buffer sits inside the record, so each CmdRecordsTyp carries a full 1 MiB and copying
    // one copies all of it. The array cannot grow, so length has to stay at or below capacity.
    struct GETFILE_Typ {
        static constexpr quint32 capacity = 1048576;
        quint32 length = 0;
        char data[capacity]{};
    };

    struct HDFG_Typ {
        FieldPair<quint8> value;
    };
    struct DATE2_Typ {
        FieldPair<quint32> year;
        FieldPair<quint8> month;
        FieldPair<quint8> day;
        FieldPair<quint8> hour;
        FieldPair<quint8> minute;
        FieldPair<quint8> second;
        // Signed, unlike the fields above: "-3" read as an Integer is stored as the low byte 0xFD,
        // which reads back as -3.
        FieldPair<qint8> timeDifference;
    };

    struct MINF_Typ {
        // The constructor and destructor are defined in param.cpp. Declaring the copy operations
        // and the destructor means there are no implicit moves, so moving a record copies its
        // strings.
        MINF_Typ();
        MINF_Typ(const MINF_Typ&) = default;
        MINF_Typ& operator=(const MINF_Typ&) = default;
        ~MINF_Typ();

        qint32 code = 0; // 6, 8 or 10: how many fields the last answer carried
        QString maker;
        QString modelName;
        QString comment;
        QString serialNumber;
        QString MAC;
        QString softVer;
        QString manufacturer;
        QString moduleType;
        QString hardwareVer;
        QString FPGAver;
        QString softwareVer;
        QString production;
        QString calibrationDate;
        QString seriesNum;
        QString upgradeModuleVer;
        QString mcuVer;
    };

    // What the module information dialog shows for a BORV module: the MINF code, the first
    // information set through the module getters, texts 7 to 16 of the MINF answer and the
    // network settings.
    struct ModuleInfoTyp {
        int code = 0;
        QString makerName;
        QString moduleName;
        QString comment;
        QString serialNumber;
        QString macAddress;
        QString softwareVersion;
        QString manufacturer;
        QString moduleType;
        QString hardwareVer;
        QString FPGAver;
        QString softwareVer;
        QString production;
        QString calibrationDate;
        QString seriesNum;
        QString upgradeModuleVer;
        QString mcuVer;
        QString ip;
        QString netmask;
        QString gateway;
        QString port;
    };

    struct CONNTM_Typ {
        FieldPair<quint32> sec;
    };
    // Texts only, with no converted values, so whoever needs a number from these has to parse it.
    struct AUT_Typ {
        QString eventNum;
        QString fiberLen;
        QString totalLoss;
        QString returnLoss;
    };

    struct DAT_Typ {
        // The 16-bit count ends at 65535, so no count it can hold reaches past the 65537 samples.
        struct Trace16Typ {
            static constexpr quint32 capacity = 65537;
            quint16 count = 0;
            quint16 samples[capacity]{};
        };
        // Here the count is wide enough to exceed the array, so it must be held to capacity before
        // it is used as a loop bound.
        struct Trace32Typ {
            static constexpr quint32 capacity = 65536;
            quint32 count = 0;
            quint16 samples[capacity]{};
        };
        // The choice rests on minf.code, which starts at 0; until a MINF answer has set it to 6,
        // trace32 is the one meant.
        Trace16Typ trace16; // when the MINF code is 6
        Trace32Typ trace32; // otherwise
    };

    struct AVE_Typ {
        FieldPair<quint8> aveMode;
        FieldPair<quint32> aveCount;
        FieldPair<quint32> aveTime;
    };
    struct EVN2_Typ {
        // Only the low 8 bits of the number fit, so event 256 would have the value 0 while its
        // text still says "256".
        FieldPair<quint8> eventNum;
        FieldPair<float> location;
        FieldPair<float> spliceLoss;
        FieldPair<float> reflectance;
        FieldPair<float> totalLoss;
        FieldPair<quint8> eventTyp;
    };
    struct SPLICE_Typ {
        FieldPair<float> eventLocation;
        FieldPair<float> x1;
        FieldPair<float> x2;
        FieldPair<float> x3;
        FieldPair<float> x4;
        FieldPair<float> spliceLoss;
    };
    struct REFLCT_Typ {
        FieldPair<float> eventNum;
        FieldPair<float> peakLocation;
        FieldPair<float> reflectance;
    };
    // TLOS_Typ is another name for this type, so a field added here appears in both records,
    // although los2 and tlos store their values separately.
    struct LOS2_Typ {
        FieldPair<float> x1;
        FieldPair<float> x2;
        FieldPair<float> loss;
    };
    using TLOS_Typ = LOS2_Typ;
    struct OFS_Typ {
        FieldPair<float> relativeDis;
    };
    struct STATUS_Typ {
        FieldPair<quint8> moduleStatus;
    };
    struct ERR_Typ {
        FieldPair<quint8> errorCode;
    };
    struct WAV_Typ {
        FieldPair<quint8> waveStatus;
    };
    struct SMPPRM_Typ {
        FieldPair<quint32> samplingPoint;
        FieldPair<quint32> samplingGap;
        FieldPair<quint32> samplingAdd;
        FieldPair<quint32> samplingMul;
        FieldPair<quint32> intervalPoint;
        FieldPair<quint32> pulse;
    };
    struct APDLD_Typ {
        FieldPair<float> apdVolt;
        FieldPair<float> ldVolt;
    };
    struct SGLNK_Typ {
        FieldPair<quint8> selAmp;
        FieldPair<quint32> firstRef;
        FieldPair<quint8> secondGain;
    };
    // The empty types keep a place for command indexes 33 to 35, whose records have no fields to
    // store.
    struct RDMV_Typ {};
    struct INI_Typ {};
    struct RST_Typ {};
    struct SLFTST_Typ {
        FieldPair<quint32> code;
    };
    struct DLMODE_Typ {
        FieldPair<quint8> value;
    };
    struct DWNLD_Typ {
        FieldPair<quint8> value;
    };
    struct USBMODE_Typ {
        // The value is also 0 before any answer has been stored; an empty text tells that state
        // from a received "TMC".
        FieldPair<quint8> status; // 0 TMC, 1 COM, 255 anything else
    };

    // One record per command index, 0 LD to 39 usbmode.
    struct CmdRecordsTyp {
        // The members follow the order of CommandWords::Index, for example dat at 19, but nothing
        // checks this at build time. A new command needs its place in both.
        LD_Typ ld;
        WLS_Typ wls;
        ALA_Typ ala;
        STP_Typ stp;
        APR_Typ apr;
        THS_Typ ths;
        THR2_Typ thr2;
        THF_Typ thf;
        IOR_Typ ior;
        BSL2_Typ bsl2;
        SMPINF_Typ smpinf;
        SRLV_Typ srlv;
        GETFILE_Typ getfile;
        HDFG_Typ hdfg;
        DATE2_Typ date2;
        IP_SettingTyp net;
        MINF_Typ minf;
        CONNTM_Typ conntm;
        AUT_Typ aut;
        DAT_Typ dat;
        AVE_Typ ave;
        EVN2_Typ evn2;
        SPLICE_Typ splice;
        REFLCT_Typ reflct;
        LOS2_Typ los2;
        TLOS_Typ tlos;
        OFS_Typ ofs;
        STATUS_Typ status;
        ERR_Typ err;
        WAV_Typ wav;
        SMPPRM_Typ smpprm;
        APDLD_Typ apdld;
        SGLNK_Typ sglnk;
        RDMV_Typ rdmv;
        INI_Typ ini;
        RST_Typ rst;
        SLFTST_Typ slftst;
        DLMODE_Typ dlmode;
        DWNLD_Typ dwnld;
        USBMODE_Typ usbmode;
    };

    param();
    ~param();

    // The records that travel in signal signatures, under the names the signatures spell.
    static void registerMetaTypes();

    std::array<quint32, 2> startEndOptions{{0, 1}};
    std::array<quint32, 2> waveOptions{{1625, 0}};
    std::array<quint32, 3> aveModeOptions{{0, 1, 2}};
    std::array<quint32, 2> rangeModeOptions{{0, 1}};
    // Filled by the constructor in the order of MeasureChoices::ranges, so one index serves this
    // table and rangePulseLists: position 2 is 10000 metres, and list 2 holds its eight widths.
    std::array<quint32, MeasureChoices::rangeCount> rangeOptions{};
    std::array<quint32, 2> pulseModeOptions{{0, 1}};
    // Position i holds 5 times 2 to the power i, so position 12 is 20480; the constructor leaves
    // this table as it is.
    std::array<quint32, 13> pulseOptions{
        {5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20480}};
    std::array<quint32, 2> samplingModeOptions{{0, 1}};
    std::array<quint32, 2> aprOptions{{0, 1}};
    std::array<quint32, 3> srlvOptions{{0, 1, 2}};
    std::array<quint32, 3> hdfgOptions{{0, 1, 2}};
    std::array<quint32, 6> measureTimeOptions{{15000, 30000, 60000, 90000, 120000, 180000}};
    RangePulseSlots rangePulseLists;
    // The size must match the label list in param.cpp, which a static_assert there compares. Look
    // entries up by value, not by a position taken from another table, since the list has its own
    // values: 30 shows "25ns".
    std::array<OptionSlot, 11> pulseLabels;
    QString microsecondUnit;

    MeasureSettingTyp settings;
    CmdRecordsTyp checkRecords;
    CmdRecordsTyp setRecords;
};

// Has to stand at global scope after the complete class, because the macro specialises a Qt
// template. It lets the type travel in a QVariant, while registerMetaTypes adds the run-time name
// that queued signals need.
Q_DECLARE_METATYPE(param::MeasureSettingTyp)
Q_DECLARE_METATYPE(param::IP_SettingTyp)

#endif
