/*
 * Turns the command line into a ClientArguments, checking from left to right and stopping at the
 * first fault. Five positional arguments come first, then options in name and value pairs, looked
 * up in a table that gives the field to fill and its upper bound. Callers must check valid first,
 * since a refused command line yields only defaults and an error text.
 */
#include "tools/tftpclient/clientarguments.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

constexpr int PositionalCount = 5;
constexpr int MaxOptionMs = 600000;

// Leaves value untouched on failure, so a default survives. Text too large for an int fails in
// toInt() itself.
bool positive(const QString& text, int most, int& value) {
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (!ok || parsed <= 0 || parsed > most)
        return false;
    value = parsed;
    return true;
}

struct Option {
    const char* name;
    // A pointer to member lets one loop fill different fields.
    int ClientArguments::*target;
    int most;
    const char* unit;
};

constexpr Option options[] = {
    {"--deadline-ms", &ClientArguments::deadlineMs, MaxOptionMs, "milliseconds"},
    {"--retry-ms", &ClientArguments::retryMs, MaxOptionMs, "milliseconds"},
    {"--max-bytes", &ClientArguments::maxBytes, std::numeric_limits<int>::max(), "bytes"},
};

// Starts from a fresh object, so no half-parsed values get out.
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
    // Checked before the cast to quint16, which would turn 65536 into 0.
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
        // With six arguments, i is 5 and no value follows. A repeated option overwrites the
        // earlier one.
        if (i + 1 >= arguments.size())
            return invalid(option + " needs a value");
        const auto known = std::find_if(std::begin(options), std::end(options),
                                        [&option](const Option& o) { return option == o.name; });
        if (known == std::end(options))
            return invalid("unknown option " + option);
        if (!positive(arguments.at(i + 1), known->most, parsed.*(known->target)))
            return invalid(option + " needs a positive number of " + known->unit);
    }
    parsed.valid = true;
    return parsed;
}

QString ClientArguments::usage() {
    return "usage: MyClient <host> <port> get|put <remote name> <local path> "
           "[--deadline-ms N] [--retry-ms N] [--max-bytes N]";
}
