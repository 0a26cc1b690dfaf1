#ifndef KESTRANE_APP_APPSETTINGS_H
#define KESTRANE_APP_APPSETTINGS_H

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <memory>

class QObject;
class QSettings;

// The few persistent settings in soft.ini (where AppPaths says). Each instance reads the file
// when it is made, except "ActiveModule", which is read when asked for so a switch made
// through another instance is seen.
class AppSettings {
public:
    struct KeyValue {
        QString key;
        QString value;
    };
    // "SectorName", the section, then its key/value pairs.
    struct Sector {
        QString label;
        QString section;
        QVector<KeyValue> pairs;

        QString value(const QString& key) const;
        void setValue(const QString& key, const QString& value);
    };
    using ModuleSectorTyp = Sector;
    using KeySectorTyp = Sector;
    using TestModeSectorTyp = Sector;
    // BORV, TAMREK, TAMREKC (ModuleSectorTyp), Module (KeySectorTyp), TestMode
    // (TestModeSectorTyp), Lan (KeySectorTyp).
    using SectorSetTyp = std::array<Sector, 6>;

    // The parent is neither used nor kept.
    explicit AppSettings(QObject* parent = nullptr);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    int activeModuleIndex();
    QStringList ipList();
    QStringList portList();
    QString language() const;
    QString fileName() const;
    int serialNumber() const;

    void setBorvNetwork(const QString& ip, const QString& netmask, const QString& gateway);
    void setTamrekNetwork(const QString& ip, const QString& netmask, const QString& gateway);
    void setActiveModule(int family);
    void setLanguage(const QString& language);
    void setSerialNumber(int number);
    void setFileName(const QString& name);
    void incrementSerialNumber();

private:
    QString readValue(const QString& section, const QString& key);
    void writeValue(const QString& section, const KeyValue& pair);
    void writeDefaults();
    void setNetwork(int sector, const QString& ip, const QString& netmask, const QString& gateway);
    void store(int sector, const QString& key, const QString& value);

    std::unique_ptr<QSettings> settings;
    const std::unique_ptr<SectorSetTyp> defaults;
    const std::unique_ptr<SectorSetTyp> current;
};

#endif
