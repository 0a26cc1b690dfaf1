#ifndef KESTRANE_APP_PLATFORM_APPSEAMS_H
#define KESTRANE_APP_PLATFORM_APPSEAMS_H

#include <QString>

#include <functional>
#include <optional>

// Process-wide overrides for tests; all unset by default, when the program's real places,
// port, waits and file dialogs apply.
class AppSeams {
public:
    // The TFTP client gets this long to start, and then this long to finish.
    static constexpr int TftpStartWaitMs = 30000;
    static constexpr int TftpFinishWaitMs = 30000;
    static constexpr const char* TftpPort = "69";

    // Replaces QFileDialog::getOpenFileName and getSaveFileName: caption, start path, filter
    // in, chosen path out (empty for a cancelled dialog).
    using FileChooser = std::function<QString(const QString& caption, const QString& startPath,
                                              const QString& filter)>;

    static void setAppDir(const QString& dir);
    // The user's configuration folder, in place of QStandardPaths::AppConfigLocation.
    static void setConfigDir(const QString& dir);
    // Whether the program folder counts as writable; root may write everywhere.
    static void setAppDirWritable(std::optional<bool> writable);
    static void setDataBase(const QString& dir);
    static void setTftpPort(const QString& port);
    static void setTftpWaits(int startMs, int finishMs);
    static void setFileChooser(FileChooser chooser);
    // The signal that ends a spawned program; 0 sends none, and so stands for a child that
    // SIGKILL cannot end yet (held in uninterruptible I/O) until it ends by itself.
    static void setKillSignal(int signal);
    // Back to the program's own behaviour.
    static void reset();

    static QString appDir();    // empty when unset
    static QString configDir(); // empty when unset
    static std::optional<bool> appDirWritable();
    static QString dataBase(); // empty when unset
    static QString tftpPort();
    static int tftpStartWaitMs();
    static int tftpFinishWaitMs();
    static const FileChooser& fileChooser(); // empty when unset
    static int killSignal();
};

#endif
