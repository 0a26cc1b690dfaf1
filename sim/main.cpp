// kestrane-modsim: one simulated OTDR module on 127.0.0.1 for tests and demonstrations.

#include "sim/modsimoptions.h"
#include "sim/simmodule.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes to end 1 and the event loop watches end 0. They are global because a signal
// handler gets no argument but the signal number.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Nothing but a write is safe here; the event loop does the rest.
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// Turns SIGINT and SIGTERM into a normal quit, so that main() still reaches module.stop(). If the
// socket pair cannot be made, no handler is installed and both signals keep their former action.
void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        // The byte is never read, so the socket stays readable; without disabling the notifier it
        // would fire again on every pass of the loop.
        notifier->setEnabled(false);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace
#endif

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    ModsimOptions options;
    QString error;
    if (!ModsimOptions::parse(app.arguments(), options, &error)) {
        err << "kestrane-modsim: " << error << '\n';
        return 1;
    }

    sim::SimModule module(options.scenario);
    if (options.verbose) {
        QObject::connect(&module, &sim::SimModule::requestLogged, &app,
                         [&err](const sim::LogEntry& entry) {
                             // At most the first 80 bytes of an answer are shown, in hex, which
                             // keeps a long curve or file from filling the log.
                             err << entry.ms << " ms " << entry.text << " -> "
                                 << QString::fromLatin1(entry.answer.left(80).toHex(' '))
                                 << (entry.note.isEmpty() ? "" : "  (" + entry.note + ")") << '\n';
                             err.flush();
                         });
    }
#ifdef Q_OS_UNIX
    // The handlers are set before the module starts. A signal that comes before exec() leaves its
    // byte waiting in the socket, and the loop quits once it runs.
    quitOnSignals(app);
#endif
    if (!module.start(&error)) {
        err << "kestrane-modsim: " << error << '\n';
        return 1;
    }
    out << "tcp 127.0.0.1:" << module.tcpPort() << '\n';
    if (options.scenario.serialPty)
        out << "serial " << module.serialPath() << '\n';
    out << "tftp 127.0.0.1:" << module.tftpPort() << '\n';
    out << "ready" << '\n';
    // exec() blocks from here on; without the flush a program waiting for "ready" could wait on
    // text still held in the stream's buffer.
    out.flush();

    const int code = app.exec();
    module.stop();
    return code;
}
