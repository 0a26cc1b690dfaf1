/*
 * Reads the command line in two stages. The loop only collects most values as text; afterwards the
 * scenario file is loaded and the family, TFTP port, time scale and seed are laid over it, so
 * these options win over the file wherever they stand. The TCP port is set from the family's
 * default or from --tcp, not from the file. The first error stops the reading and may leave the
 * options half filled.
 */
#include "sim/modsimoptions.h"

#include <QFile>

namespace {

constexpr quint16 defaultTcpPort = 5000;
constexpr quint16 defaultTamrekcPort = 8000;

struct FamilyName {
    const char* name;
    int family;
};
constexpr FamilyName familyNames[] = {{"borv", 0}, {"tamrek", 1}, {"tamrekc", 2}};

// Port 0 is accepted and 70000 is refused. `port` changes only on success, so a default set
// earlier survives a bad text.
bool readPort(const QString& text, quint16& port) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = quint16(value);
    return true;
}

} // namespace

bool ModsimOptions::parse(const QStringList& arguments, ModsimOptions& options, QString* error) {
    // `error` is written without a check, so callers must pass a valid pointer.
    auto fail = [error](const QString& why) {
        *error = why;
        return false;
    };
    // -1 means that no --family was given and the scenario's own family stays.
    int family = -1;
    QString tcp;
    QString scenarioFile;
    QString tftpPort;
    QString timeScale;
    QString seed;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString option = arguments[i];
        // Takes the next argument as the option's value and moves `i` past it, whatever it looks
        // like. When the option is the last argument it returns false, every later comparison
        // fails too, and the final branch reports the option as incomplete. The branches with
        // empty bodies below do their work through this call in their condition.
        auto value = [&](QString& into) {
            if (i + 1 >= arguments.size())
                return false;
            into = arguments[++i];
            return true;
        };
        QString text;
        if (option == "--family" && value(text)) {
            for (const FamilyName& entry : familyNames) {
                if (text == QLatin1String(entry.name))
                    family = entry.family;
            }
            if (family < 0)
                return fail(QString("unknown family \"%1\" (borv, tamrek, tamrekc)").arg(text));
        } else if (option == "--tcp" && value(tcp)) {
        } else if (option == "--serial-pty") {
            options.scenario.serialPty = true;
        } else if (option == "--tftp-port" && value(tftpPort)) {
        } else if (option == "--scenario" && value(scenarioFile)) {
        } else if (option == "--time-scale" && value(timeScale)) {
        } else if (option == "--seed" && value(seed)) {
        } else if (option == "--verbose") {
            options.verbose = true;
        } else {
            return fail(QString("unknown or incomplete option \"%1\"").arg(option));
        }
    }

    sim::Scenario& scenario = options.scenario;
    if (!scenarioFile.isEmpty()) {
        QFile file(scenarioFile);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QString("cannot read %1: %2").arg(scenarioFile, file.errorString()));
        QString why;
        if (!sim::Scenario::fromJson(file.readAll(), scenario, &why))
            return fail(QString("%1: %2").arg(scenarioFile, why));
    }
    if (family >= 0)
        scenario.family = family;
    // This has to follow the file and --family, since both can change the family that picks the
    // default port.
    scenario.tcpPort = scenario.family == 2 ? defaultTamrekcPort : defaultTcpPort;
    if (!tcp.isEmpty()) {
        const int colon = tcp.lastIndexOf(':');
        const QString host = colon < 0 ? tcp : tcp.left(colon);
        // The simulator serves loopback only: it must never answer for a real module.
        if (host != "127.0.0.1")
            return fail(QString("--tcp %1: only 127.0.0.1 is served").arg(tcp));
        if (colon >= 0 && !readPort(tcp.mid(colon + 1), scenario.tcpPort))
            return fail(QString("--tcp %1: bad port").arg(tcp));
    }
    if (!tftpPort.isEmpty() && !readPort(tftpPort, scenario.tftpPort))
        return fail(QString("--tftp-port %1: bad port").arg(tftpPort));
    if (!timeScale.isEmpty()) {
        bool ok = false;
        scenario.timeScale = timeScale.toDouble(&ok);
        // Zero must be refused because ModuleState divides measured times by the scale.
        if (!ok || scenario.timeScale <= 0)
            return fail(QString("--time-scale %1: needs a positive number").arg(timeScale));
    }
    if (!seed.isEmpty()) {
        bool ok = false;
        // toUInt() also refuses negative numbers and those above 4294967295.
        scenario.seed = seed.toUInt(&ok);
        if (!ok)
            return fail(QString("--seed %1: needs a whole number").arg(seed));
    }
    return true;
}
