/*
 * Turns the command line into one transfer: bad arguments print the error and usage to stderr and
 * exit with 1, otherwise the result of ClientRunner::run() is the exit code.
 */
#include "tools/tftpclient/clientarguments.h"
#include "tools/tftpclient/clientrunner.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // The first entry is the program name, which parse() must not see.
    arguments.removeFirst();
    const ClientArguments parsed = ClientArguments::parse(arguments);
    if (!parsed.valid) {
        std::fprintf(stderr, "MyClient: %s\n%s\n", parsed.error.toLocal8Bit().constData(),
                     ClientArguments::usage().toLocal8Bit().constData());
        return ClientRunner::Usage;
    }
    ClientRunner runner(parsed);
    return runner.run();
}
