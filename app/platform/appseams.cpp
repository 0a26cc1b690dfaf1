/*
 * Holds one process-wide set of values that the setters write and the getters hand back unchanged.
 * An empty folder string means unset, and the caller then falls back to the real place; the port,
 * the waits and the signal start at usable values instead. Nothing here locks, so a setter must
 * not run while another thread reads.
 */
#include "app/platform/appseams.h"

#include <csignal>

namespace {

// The initialisers are the defaults that reset() brings back, so a new field needs its default
// here.
struct Overrides {
    QString appDir;
    QString configDir;
    std::optional<bool> appDirWritable;
    QString dataBase;
    QString tftpPort = AppSeams::TftpPort;
    int startWaitMs = AppSeams::TftpStartWaitMs;
    int finishWaitMs = AppSeams::TftpFinishWaitMs;
    AppSeams::FileChooser chooser;
    int killSignal = SIGKILL;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Overrides& overrides() {
    static Overrides instance;
    return instance;
}

} // namespace

void AppSeams::setAppDir(const QString& dir) { overrides().appDir = dir; }

void AppSeams::setConfigDir(const QString& dir) { overrides().configDir = dir; }

void AppSeams::setAppDirWritable(std::optional<bool> writable) {
    overrides().appDirWritable = writable;
}

void AppSeams::setDataBase(const QString& dir) { overrides().dataBase = dir; }

void AppSeams::setTftpPort(const QString& port) { overrides().tftpPort = port; }

void AppSeams::setTftpWaits(int startMs, int finishMs) {
    overrides().startWaitMs = startMs;
    overrides().finishWaitMs = finishMs;
}

void AppSeams::setFileChooser(FileChooser chooser) { overrides().chooser = std::move(chooser); }

void AppSeams::setKillSignal(int signal) { overrides().killSignal = signal; }

void AppSeams::reset() { overrides() = Overrides(); }

QString AppSeams::appDir() { return overrides().appDir; }

QString AppSeams::configDir() { return overrides().configDir; }

std::optional<bool> AppSeams::appDirWritable() { return overrides().appDirWritable; }

QString AppSeams::dataBase() { return overrides().dataBase; }

QString AppSeams::tftpPort() { return overrides().tftpPort; }

int AppSeams::tftpStartWaitMs() { return overrides().startWaitMs; }

int AppSeams::tftpFinishWaitMs() { return overrides().finishWaitMs; }

// A reference into the shared state: setFileChooser() and reset() change what it refers to.
const AppSeams::FileChooser& AppSeams::fileChooser() { return overrides().chooser; }

int AppSeams::killSignal() { return overrides().killSignal; }
