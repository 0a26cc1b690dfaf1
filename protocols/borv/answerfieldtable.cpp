/*
 * Builds the table that says, for each BORV command word, which labels its text answer carries and
 * which record field each value belongs to. The constructor ties the rows to the fields of one
 * CmdRecordsTyp, and fields() hands out the rows of a word. A row holds a label, a kind of reading
 * for numbers and the target field; a row without a kind keeps the text. The rows refer to that
 * record set, so it must outlive the table.
 */
#include "protocols/borv/answerfieldtable.h"

namespace {

// One shared empty list that lives as long as the program, so fields() can return a reference to
// it; a local list would be gone on return.
const std::vector<FieldSlot> noFields;

} // namespace

AnswerFieldTable::AnswerFieldTable(param::CmdRecordsTyp& r) {
    using W = CommandWords::Index;
    // The kind decides how the text after the label becomes a number, so it must suit what the
    // module writes as well as the field's type.
    constexpr auto I = FieldSlot::Integer;
    constexpr auto U = FieldSlot::Unsigned;
    constexpr auto F = FieldSlot::Float;
    constexpr auto T = FieldSlot::Truncated;

    // Words that get no row here, such as DAT and GETFILE, keep an empty list. MINF has none
    // either; its labels are in the two lists at the end.
    m_words[W::LD] = {{"StartEnd:", U, r.ld.startEnd}};
    m_words[W::WLS] = {{"Wave:", F, r.wls.wave}};
    // The lists are kept per word because labels repeat: "Mode:" occurs in ALA, APR and SMPINF,
    // each time for another field. The spelling, including case and inner spaces, is part of the
    // label.
    m_words[W::ALA] = {
        {"Mode:", I, r.ala.mode}, {"count:", I, r.ala.count}, {"sec:", T, r.ala.sec}};
    m_words[W::STP] = {{"DisRangeMode:", I, r.stp.disRangeMode},
                       {"DisRange:", I, r.stp.disRange},
                       {"PulseWidthMode:", I, r.stp.pulseWidthMode},
                       {"PulseWidth:", I, r.stp.pulseWidth},
                       {"SamplingMode:", I, r.stp.samplingMode}};
    m_words[W::APR] = {{"Mode:", U, r.apr.mode}};
    m_words[W::THS] = {{"Threshold:", F, r.ths.threshold}};
    m_words[W::THR2] = {{"Threshold:", F, r.thr2.threshold}};
    // The one "Threshold:" with the Truncated kind; THS, THR2, IOR and BSL2 read theirs as Float.
    m_words[W::THF] = {{"Threshold:", T, r.thf.threshold}};
    m_words[W::IOR] = {{"Threshold:", F, r.ior.threshold}};
    m_words[W::BSL2] = {{"Threshold:", F, r.bsl2.threshold}};
    m_words[W::SMPINF] = {{"Mode:", I, r.smpinf.mode}, {"count:", F, r.smpinf.count}};
    m_words[W::SRLV] = {{"level:", I, r.srlv.level}};
    m_words[W::HDFG] = {{"value:", I, r.hdfg.value}};
    m_words[W::DATE2] = {{"year:", I, r.date2.year},
                         {"month:", I, r.date2.month},
                         {"day:", I, r.date2.day},
                         {"hour:", I, r.date2.hour},
                         {"minute:", I, r.date2.minute},
                         {"second:", I, r.date2.second},
                         {"time difference:", I, r.date2.timeDifference}};
    // The port is stored twice, as text for ModuleControl::port() and as a number in portValue.
    // Clearing the network information empties the text and leaves the number.
    m_words[W::NET] = {{"IP:", r.net.ip},
                       {"Port:", I, r.net.port, r.net.portValue},
                       {"Netmask:", r.net.netmask},
                       {"Gateway:", r.net.gateway}};
    m_words[W::CONNTM] = {{"Sec:", I, r.conntm.sec}};
    m_words[W::AUT] = {{"EventNum:", r.aut.eventNum},
                       {"FiberLen:", r.aut.fiberLen},
                       {"TotalLoss:", r.aut.totalLoss},
                       {"ReturnLoss:", r.aut.returnLoss}};
    m_words[W::AVE] = {{"AveMode:", I, r.ave.aveMode},
                       {"AveCount:", I, r.ave.aveCount},
                       {"AveTime:", I, r.ave.aveTime}};
    // From here to OFS the rows target the text member of each field, so the values are kept as
    // received and not turned into numbers by a kind.
    m_words[W::EVN2] = {
        {"EventNum:", r.evn2.eventNum.text},     {"Location:", r.evn2.location.text},
        {"SpliceLoss:", r.evn2.spliceLoss.text}, {"Reflectance:", r.evn2.reflectance.text},
        {"TotalLoss:", r.evn2.totalLoss.text},   {"EventTyp:", r.evn2.eventTyp.text}};
    m_words[W::SPLICE] = {{"EventLocation:", r.splice.eventLocation.text},
                          {"X1:", r.splice.x1.text},
                          {"X2:", r.splice.x2.text},
                          {"X3:", r.splice.x3.text},
                          {"X4:", r.splice.x4.text},
                          {"SpliceLoss:", r.splice.spliceLoss.text}};
    m_words[W::REFLCT] = {{"EventNum:", r.reflct.eventNum.text},
                          {"PeakLocation:", r.reflct.peakLocation.text},
                          {"Reflectance:", r.reflct.reflectance.text}};
    m_words[W::LOS2] = {
        {"X1:", r.los2.x1.text}, {"X2:", r.los2.x2.text}, {"Loss:", r.los2.loss.text}};
    m_words[W::TLOS] = {
        {"X1:", r.tlos.x1.text}, {"X2:", r.tlos.x2.text}, {"Loss:", r.tlos.loss.text}};
    m_words[W::OFS] = {{"RelativeDis:", r.ofs.relativeDis.text}};
    m_words[W::STATUS] = {{"Module status:", I, r.status.moduleStatus}};
    m_words[W::ERR] = {{"errorcode:", I, r.err.errorCode}};
    m_words[W::WAV] = {{"Wave status:", I, r.wav.waveStatus}};
    m_words[W::SMPPRM] = {
        {"SamplingPoint:", I, r.smpprm.samplingPoint}, {"SamplingGap:", I, r.smpprm.samplingGap},
        {"SamplingAdd:", I, r.smpprm.samplingAdd},     {"SamplingMul:", I, r.smpprm.samplingMul},
        {"intervalPoint:", I, r.smpprm.intervalPoint}, {"Pulse:", I, r.smpprm.pulse}};
    // Both voltages are read as floats: an integer reading would store 0 for "12.5".
    m_words[W::APDLD] = {{"APD volt:", F, r.apdld.apdVolt}, {"LD volt:", F, r.apdld.ldVolt}};
    m_words[W::SGLNK] = {{"SelAmp:", I, r.sglnk.selAmp},
                         {"FirstRef:", I, r.sglnk.firstRef},
                         {"SecondGain:", I, r.sglnk.secondGain}};
    m_words[W::SLFTST] = {{"code:", I, r.slftst.code}};
    m_words[W::DLMODE] = {{"value:", I, r.dlmode.value}};
    m_words[W::DWNLD] = {{"value:", I, r.dwnld.value}};
    // The only row with this kind. The target is the same sort of numeric status field that
    // ModuleControl::setUsbMode() fills when sending.
    m_words[W::USBMODE] = {{"usbmode status:", FieldSlot::UsbModeName, r.usbmode.status}};

    param::MINF_Typ& m = r.minf;
    // MINF answers come with one of two sets of labels, six here and ten below, with no label in
    // common, so each set has its own list. The six fields of this one are those ModuleControl's
    // getters read and clearModuleInfo() empties.
    m_minfFirst = {{"maker:", m.maker},     {"modelName:", m.modelName},
                   {"comment:", m.comment}, {"serialNumber:", m.serialNumber},
                   {"MAC:", m.MAC},         {"softVer:", m.softVer}};
    m_minfSecond = {{"manufacturer:", m.manufacturer},         {"moduleType:", m.moduleType},
                    {"hardwareVer:", m.hardwareVer},           {"FPGAver:", m.FPGAver},
                    {"softwareVer:", m.softwareVer},           {"production:", m.production},
                    {"calibrationDate:", m.calibrationDate},   {"seriesNum:", m.seriesNum},
                    {"upgradeModuleVer:", m.upgradeModuleVer}, {"mcuVer:", m.mcuVer}};
}

// An index past the end gives the empty list, so a caller can loop over the result without a
// check. The reference points into the table and is valid only as long as the table is.
const std::vector<FieldSlot>& AnswerFieldTable::fields(quint32 index) const {
    return index < m_words.size() ? m_words[index] : noFields;
}
