/*
 * Writes a settings record into the parameter table in two ways. showMeasureParams clears the
 * cells, writes the family's rows and then stores the record as the current settings;
 * fillParamTable overwrites a few rows in place and stores nothing. Both send their texts through
 * setCell into column 0. For range and pulse width, BORV marks an automatic choice in separate
 * mode fields, while showTamrek reads a zero as automatic.
 */
#include "mainwindow/paramtable.h"

#include "dialogs/dialog_borv_measureparamset.h"
#include "mainwindow/paramcelltext.h"
#include "mainwindow/tablecell.h"

#include <QCoreApplication>
#include <QTableWidget>

#include <cstddef>

namespace {

enum Family { Borv = 0, Tamrek = 1, TamrekC = 2 };

// Looks up in the QTmodule context, the same one the QT_TRANSLATE_NOOP marks name; with a
// different context the lookup would miss and give the source text.
QString word(const char* text) { return QCoreApplication::translate("QTmodule", text); }

QString autoText() { return word(QT_TRANSLATE_NOOP("QTmodule", "Auto")); }

// The integer division drops the part below a second: 15999 ms reads "15s".
QString secondsText(quint32 ms) { return QString::number(ms / 1000) + QStringLiteral("s"); }

// Loss threshold 0 (also -0) means the module chooses; a NaN is shown as it is.
QString lossText(float threshold) {
    if (threshold == 0.0f)
        return autoText();
    return QString::number(double(threshold), 'f', 2);
}

struct Choice {
    quint32 value;
    const char* text;
};

constexpr Choice accuracyChoices[] = {{1, QT_TRANSLATE_NOOP("QTmodule", "High")},
                                      {0, QT_TRANSLATE_NOOP("QTmodule", "Standard")}};
constexpr Choice ghostChoices[] = {{1, QT_TRANSLATE_NOOP("QTmodule", "Check")},
                                   {0, QT_TRANSLATE_NOOP("QTmodule", "Not Check")}};

// The tables hold marked source texts and the translation happens here on each call, so a language
// change takes effect the next time the row is written. A value without an entry gives the dashes.
template <std::size_t N> QString choiceText(const Choice (&choices)[N], quint32 value) {
    for (const Choice& choice : choices) {
        if (choice.value == value)
            return word(choice.text);
    }
    return word(QT_TRANSLATE_NOOP("QTmodule", "- -"));
}

bool knownFamily(int family) { return family >= Borv && family <= TamrekC; }

} // namespace

ParamTable::ParamTable(QTableWidget* table, param* params) : m_table(table), m_params(params) {}

void ParamTable::setCell(int row, const QString& text) { setCentredCell(m_table, row, 0, text); }

void ParamTable::showMeasureParams(int family, const param::MeasureSettingTyp& settings) {
    if (knownFamily(family)) {
        // Removes the items but keeps the headers. A row the family does not write, such as
        // GhostRow for BORV, is then empty instead of keeping the text of the family shown before.
        m_table->clearContents();
        if (family == Borv)
            showBorv(settings);
        else
            showTamrek(settings);
    }
    m_params->settings = settings;
}

void ParamTable::showBorv(const param::MeasureSettingTyp& s) {
    setCell(RangeRow, s.disRangeMode == 1 ? autoText() : rangeText(s.disRange));
    // The names come from the pulse labels in m_params, while the width comes from the record
    // passed in, which is not yet the stored one.
    setCell(PulseRow,
            s.pulseWidthMode == 1 ? autoText() : formatParamCell(*m_params, qint32(s.pulseWidth)));
    const bool timeGiven = s.measureTime >= 1 && s.measureTime <= 9999;
    setCell(TimeRow, timeGiven ? secondsText(s.measureTime) : autoText());
    setCell(WaveRow, QString::number(s.wave) + QStringLiteral("nm"));

    // For BORV the caption of this row depends on the value, so header and cell are chosen
    // together: aveMode 0 with an aveCount of 64 reads "Ave. Num" and "64".
    QString caption;
    QString cell;
    switch (s.aveMode) {
    case 0:
        caption = word(QT_TRANSLATE_NOOP("QTmodule", "Ave. Num"));
        cell = QString::number(s.aveCount);
        break;
    case 1:
        caption = word(QT_TRANSLATE_NOOP("QTmodule", "Ave. Time"));
        cell = secondsText(s.measureTime);
        break;
    default:
        caption = word(QT_TRANSLATE_NOOP("QTmodule", "Ave. mode"));
        cell = autoText();
        break;
    }
    auto* header = new QTableWidgetItem(caption);
    header->setTextAlignment(Qt::AlignCenter);
    // The table takes ownership of the header item and deletes the one it replaces, so a new item
    // on each call does not pile up.
    m_table->setVerticalHeaderItem(ModeRow, header);
    setCell(ModeRow, cell);

    showCommonRows(s);
}

void ParamTable::showTamrek(const param::MeasureSettingTyp& s) {
    setCell(RangeRow, s.disRange == 0 ? autoText() : rangeText(s.disRange));
    setCell(PulseRow,
            s.pulseWidth == 0 ? autoText() : formatParamCell(*m_params, qint32(s.pulseWidth)));
    setCell(TimeRow, secondsText(s.measureTime));
    setCell(WaveRow, QString::number(s.wave) + QStringLiteral("nm"));
    // Only 1 reads as Average; every other value reads as RealTime, so this row has no dashes for
    // an unknown mode.
    setCell(ModeRow, s.measureMode == 1 ? word(QT_TRANSLATE_NOOP("QTmodule", "Average"))
                                        : word(QT_TRANSLATE_NOOP("QTmodule", "RealTime")));
    showCommonRows(s);
    setCell(GhostRow, choiceText(ghostChoices, s.ghost));
}

void ParamTable::showCommonRows(const param::MeasureSettingTyp& s) {
    setCell(IorRow, QString::number(double(s.ior), 'f', 6));
    setCell(LossRow, lossText(s.lossThreshold));
    setCell(ReflectRow, QString::number(double(s.reflectThreshold), 'f', 2));
    setCell(ScatterRow, QString::number(double(s.backscatter), 'f', 2));
    setCell(EndRow, QString::number(qint32(s.endThreshold)) + QStringLiteral("dB"));
    // 1 reads High and 0 Standard. Any other value gives the dashes, the text parametersSet looks
    // for in this row to tell that the accuracy is unset.
    setCell(AccuracyRow, choiceText(accuracyChoices, s.samplingMode));
}

void ParamTable::fillParamTable(int family, const param::MeasureSettingTyp& s) {
    if (family == Borv) {
        // The dialog owns the BORV pulse names; a bare instance is enough to ask it.
        const QString pulse =
            Dialog_BORV_MeasureParamSet(nullptr, nullptr).pulseWidthText(int(s.pulseWidth));
        setCell(RangeRow, s.disRangeMode == 1 ? autoText() : rangeText(s.disRange));
        setCell(PulseRow, s.pulseWidthMode == 1 ? autoText() : pulse);
        const bool timeGiven = s.measureTime >= 1 && s.measureTime <= 9999;
        setCell(TimeRow,
                timeGiven ? QString::number(s.measureTime) + QStringLiteral("s") : autoText());
    } else if (family == Tamrek || family == TamrekC) {
        // Range and pulse width are written here as plain figures, without Auto or the pulse
        // labels: zeros would read "0.000m" and "0ns". Only the loss row still turns 0 into Auto.
        setCell(RangeRow, rangeText(s.disRange));
        setCell(PulseRow, plainPulseText(qint32(s.pulseWidth)));
        setCell(LossRow, lossText(s.lossThreshold));
    }
}
