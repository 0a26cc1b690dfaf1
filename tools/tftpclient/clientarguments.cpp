#include "tools/tftpclient/clientarguments.h"

namespace {

constexpr int PositionalCount = 5;
constexpr int MaxOptionMs = 600000;

bool positiveMs(const QString& text, int& value) {
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (!ok || parsed <= 0 || parsed > MaxOptionMs)
        return false;
    value = parsed;
    return true;
}

ClientArguments invalid(const QString& why) {
    ClientArguments arguments;
    arguments.error = why;
    return arguments;
}

} // namespace

ClientArguments ClientArguments::parse(const QStringList& arguments) {
    if (arguments.size() < PositionalCount)
        return invalid("too few arguments");
    ClientArguments parsed;
    parsed.host = arguments.at(0);
    if (parsed.host.isEmpty())
        return invalid("empty host");
    bool ok = false;
    const uint port = arguments.at(1).toUInt(&ok, 10);
    if (!ok || port < 1 || port > 65535)
        return invalid("port must be 1-65535");
    parsed.port = quint16(port);
    const QString mode = arguments.at(2);
    if (mode != "get" && mode != "put")
        return invalid("mode must be get or put");
    parsed.put = mode == "put";
    parsed.remoteName = arguments.at(3);
    parsed.localPath = arguments.at(4);
    if (parsed.remoteName.isEmpty() || parsed.localPath.isEmpty())
        return invalid("empty file name");
    for (int i = PositionalCount; i < arguments.size(); i += 2) {
        const QString option = arguments.at(i);
        if (i + 1 >= arguments.size())
            return invalid(option + " needs a value");
        int* target = option == "--deadline-ms" ? &parsed.deadlineMs
                      : option == "--retry-ms"  ? &parsed.retryMs
                                                : nullptr;
        if (!target)
            return invalid("unknown option " + option);
        if (!positiveMs(arguments.at(i + 1), *target))
            return invalid(option + " needs a positive number of milliseconds");
    }
    parsed.valid = true;
    return parsed;
}

QString ClientArguments::usage() {
    return "usage: MyClient <host> <port> get|put <remote name> <local path> "
           "[--deadline-ms N] [--retry-ms N]";
}
