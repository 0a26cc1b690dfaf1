#include "protocols/borv/param.h"

namespace {

// The main window's pulse-width texts. 30, 300 and 3000 carry the names of 25, 250 and
// 2500 ns and 5000 has no entry: the window formats widths it cannot find itself.
constexpr MeasureChoices::PulseWidth pulseLabelList[] = {
    {5, "5ns"},      {10, "10ns"},    {30, "25ns"},    {50, "50ns"},
    {100, "100ns"},  {300, "250ns"},  {500, "500ns"},  {1000, "1μs"},
    {3000, "2.5μs"}, {10000, "10μs"}, {20000, "20μs"},
};

} // namespace

static_assert(sizeof(param::MeasureSettingTyp) == 64, "the settings record is 64 bytes");
static_assert(std::size(pulseLabelList) == std::tuple_size_v<decltype(param::pulseLabels)>);

param::MINF_Typ::MINF_Typ() = default;
param::MINF_Typ::~MINF_Typ() = default;

param::param() : rangePulseLists(rangePulseSlots()), microsecondUnit(QString::fromUtf8("μs")) {
    for (std::size_t i = 0; i < MeasureChoices::rangeCount; ++i)
        rangeOptions[i] = MeasureChoices::ranges[i].metres;
    for (std::size_t i = 0; i < pulseLabels.size(); ++i)
        pulseLabels[i] = {pulseLabelList[i].ns, QString::fromUtf8(pulseLabelList[i].name)};
}

param::~param() = default;

void param::registerMetaTypes() {
    qRegisterMetaType<param::MeasureSettingTyp>("param::MeasureSettingTyp");
    qRegisterMetaType<param::IP_SettingTyp>("param::IP_SettingTyp");
}
