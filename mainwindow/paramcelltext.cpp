/*
 * Formats ranges and pulse widths for table cells. Kilometres and microseconds share
 * thousandsText, which picks the decimals from the remainder; formatParamCell tries the label
 * table before any plain formatting.
 */
#include "mainwindow/paramcelltext.h"

#include "protocols/borv/param.h"

namespace {

// n / 1000 in single precision: whole thousands as the shortest number, hundreds with one
// decimal, anything finer with two.
QString thousandsText(quint32 n) {
    const double scaled = double(float(n) / 1000.0f);
    // 2000 leaves 0 and reads "2", 2500 leaves 500 and reads "2.5", 1280 leaves 280 and reads
    // "1.28".
    const quint32 rest = n % 1000;
    if (rest == 0)
        return QString::number(scaled, 'g', 6);
    return QString::number(scaled, 'f', rest % 100 == 0 ? 1 : 2);
}

} // namespace

QString rangeText(quint32 metres) {
    if (metres < 1000)
        return QString::number(double(metres), 'f', 3) + QStringLiteral("m");
    return thousandsText(metres) + QStringLiteral("km");
}

QString microsecondText(qint32 ns) {
    // A negative width is raised to 0 first, as the unsigned cast would wrap it to a huge number.
    return thousandsText(quint32(qMax(ns, 0))) + QString::fromUtf8("μs");
}

QString plainPulseText(qint32 ns) {
    if (ns < 1000)
        return QString::number(ns) + QStringLiteral("ns");
    return microsecondText(ns);
}

QString formatParamCell(const param& params, qint32 ns) {
    for (const OptionSlot& label : params.pulseLabels) {
        if (qint64(label.value) == ns)
            return label.name;
    }
    // Checked after the labels, so a label for 0 wins over the dashes.
    if (ns <= 0)
        return QStringLiteral("- -");
    if (ns < 1000)
        return plainPulseText(ns);
    return thousandsText(quint32(ns)) + params.microsecondUnit;
}
