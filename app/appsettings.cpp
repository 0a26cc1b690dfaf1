/*
 * Keeps the program's few settings in step between memory and soft.ini. One table, KeyTable,
 * supplies the keys, their defaults and which of them are loaded from the file; the constructor
 * copies the defaults into `current`, then either writes them out as a new file or loads the
 * file's values over them. Most getters answer from `current`, while setters change it and write
 * the file at once through writeValue. The active module is the exception: activeModuleIndex reads
 * it from the file again, and the address and port lists and setTamrekNetwork depend on its
 * answer.
 */
#include "app/appsettings.h"

#include "app/platform/apppaths.h"

#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

namespace {

// These numbers index SectionNames and the sector set, so the orders must agree. The first three
// also serve as the family numbers 0 to 2 in ListOrders, FamilyNames and setActiveModule.
enum SectorIndex {
    BorvSector,
    TamrekSector,
    TamrekcSector,
    ModuleSector,
    TestModeSector,
    LanSector
};

constexpr const char* SectionNames[] = {"BORV_Module", "TAMREK_Module", "TAMREKC_Module",
                                        "Module",      "TestMode",      "Lan"};

// No module's address is known in advance; the loopback reaches the simulator and nothing
// else.
constexpr const char* DefaultAddress = "127.0.0.1";

struct KeyDefault {
    SectorIndex sector;
    const char* key;
    const char* value;
    // False for the ModuleName rows: those names stay as the table has them, whatever the file
    // says, and activeModuleIndex compares against them.
    bool readAtStart;
};

// Every key of soft.ini in the order the defaults are written.
constexpr KeyDefault KeyTable[] = {
    {BorvSector, "ModuleName", "BORV", false},
    {BorvSector, "ip", DefaultAddress, true},
    {BorvSector, "netmask", "255.255.255.0", true},
    {BorvSector, "gateway", DefaultAddress, true},
    {BorvSector, "port", "5000", true},
    {TamrekSector, "ModuleName", "TAMREK", false},
    {TamrekSector, "ip", DefaultAddress, true},
    {TamrekSector, "netmask", "255.255.255.0", true},
    {TamrekSector, "gateway", DefaultAddress, true},
    {TamrekSector, "port", "5000", true},
    {TamrekcSector, "ModuleName", "TAMREKC", false},
    {TamrekcSector, "ip", DefaultAddress, true},
    {TamrekcSector, "netmask", "255.255.255.0", true},
    {TamrekcSector, "gateway", DefaultAddress, true},
    {TamrekcSector, "port", "8000", true},
    {ModuleSector, "ActiveModule", "TAMREK", true},
    {TestModeSector, "Filename", "test", true},
    {TestModeSector, "SerialNumber", "1", true},
    {LanSector, "Language", "", true},
};

// Family order of ipList and portList, the active family first.
struct ListOrder {
    SectorIndex ip[3];
    SectorIndex port[3];
};
// One row for each family number, picked by activeModuleIndex. Addresses and ports have separate
// orders because they differ when TAMREK is active: its ip goes on with BORV, its port with
// TAMREKC, so the default ports come out as 5000, 8000, 5000.
constexpr ListOrder ListOrders[] = {
    {{BorvSector, TamrekSector, TamrekcSector}, {BorvSector, TamrekSector, TamrekcSector}},
    {{TamrekSector, BorvSector, TamrekcSector}, {TamrekSector, TamrekcSector, BorvSector}},
    {{TamrekcSector, TamrekSector, BorvSector}, {TamrekcSector, TamrekSector, BorvSector}},
};

// These must equal the ModuleName defaults in KeyTable, or activeModuleIndex would not find a
// module that setActiveModule stored.
constexpr const char* FamilyNames[] = {"BORV", "TAMREK", "TAMREKC"};

std::unique_ptr<AppSettings::SectorSetTyp> defaultSet() {
    auto set = std::make_unique<AppSettings::SectorSetTyp>();
    for (int i = 0; i < int(set->size()); ++i)
        (*set)[i] = {"SectorName", SectionNames[i], {}};
    // The sectors get their keys here; setValue adds none later.
    for (const KeyDefault& row : KeyTable)
        (*set)[row.sector].pairs.append(AppSettings::KeyValue{row.key, row.value});
    return set;
}

} // namespace

// A key the sector does not have gives a null string.
QString AppSettings::Sector::value(const QString& key) const {
    for (const KeyValue& pair : pairs) {
        if (pair.key == key)
            return pair.value;
    }
    return QString();
}

// A key the sector does not have is ignored, so a new setting needs a row in KeyTable before it
// can be held in memory.
void AppSettings::Sector::setValue(const QString& key, const QString& value) {
    for (KeyValue& pair : pairs) {
        if (pair.key == key) {
            pair.value = value;
            return;
        }
    }
}

// `current` is copied from `defaults`, which works because the header declares `defaults` first
// and members are initialized in that order.
AppSettings::AppSettings(QObject*)
    : defaults(defaultSet()), current(std::make_unique<SectorSetTyp>(*defaults)) {
    const QString file = AppPaths::settingsFile();
    // Asked before the first write, since writeDefaults creates the file. Without a file `current`
    // already holds the defaults, and nothing has to be read.
    const bool exists = QFileInfo::exists(file);
    settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (!exists) {
        writeDefaults();
        return;
    }
    // A key missing from an existing file reads as an empty string, which takes the default's
    // place in `current`.
    for (const KeyDefault& row : KeyTable) {
        if (row.readAtStart)
            (*current)[row.sector].setValue(row.key, readValue(SectionNames[row.sector], row.key));
    }
}

// Defined here, where QSettings is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
AppSettings::~AppSettings() = default;

QString AppSettings::readValue(const QString& section, const QString& key) {
    // This has to be the codec writeValue uses, or text outside ASCII would come back changed.
    settings->setIniCodec(QTextCodec::codecForName("System"));
    settings->beginGroup(section);
    const QString value = settings->value(key, QString()).toString();
    settings->endGroup();
    return value;
}

void AppSettings::writeValue(const QString& section, const KeyValue& pair) {
    settings->setIniCodec(QTextCodec::codecForName("System"));
    // Closed again by endGroup below; a group left open would prefix the keys of the next call.
    settings->beginGroup(section);
    settings->setValue(pair.key, pair.value);
    settings->endGroup();
    // On disk at once: an instance made next checks whether the file exists, and would
    // otherwise write the defaults over this value.
    settings->sync();
}

void AppSettings::writeDefaults() {
    for (const KeyDefault& row : KeyTable)
        writeValue(SectionNames[row.sector], {row.key, row.value});
}

int AppSettings::activeModuleIndex() {
    // Read now: the protocol selection dialog writes it through its own instance.
    const QString active = readValue(SectionNames[ModuleSector], "ActiveModule");
    (*current)[ModuleSector].setValue("ActiveModule", active);
    // "TAMREKC" gives 2, for example. A name that matches no family, or a missing key, falls back
    // to 0, BORV.
    for (int family = 0; family < 3; ++family) {
        if ((*current)[family].value("ModuleName") == active)
            return family;
    }
    return 0;
}

QStringList AppSettings::ipList() {
    const ListOrder& order = ListOrders[activeModuleIndex()];
    QStringList list;
    for (const SectorIndex sector : order.ip)
        list.append((*current)[sector].value("ip"));
    return list;
}

QStringList AppSettings::portList() {
    const ListOrder& order = ListOrders[activeModuleIndex()];
    QStringList list;
    for (const SectorIndex sector : order.port)
        list.append((*current)[sector].value("port"));
    return list;
}

QString AppSettings::language() const { return (*current)[LanSector].value("Language"); }

QString AppSettings::fileName() const { return (*current)[TestModeSector].value("Filename"); }

// Text that is not a decimal int counts as 0. That includes 2147483648, which
// incrementSerialNumber stores after 2147483647, so the increment after that stores 1.
int AppSettings::serialNumber() const {
    bool ok = false;
    const int number = (*current)[TestModeSector].value("SerialNumber").toInt(&ok, 10);
    return ok ? number : 0;
}

// `sector` indexes the arrays unchecked; both callers pass 0 to 2, the sectors that have these
// three keys.
void AppSettings::setNetwork(int sector, const QString& ip, const QString& netmask,
                             const QString& gateway) {
    const KeyValue pairs[] = {{"ip", ip}, {"netmask", netmask}, {"gateway", gateway}};
    for (const KeyValue& pair : pairs) {
        (*current)[sector].setValue(pair.key, pair.value);
        // An empty value keeps what the file has.
        if (!pair.value.isEmpty())
            writeValue(SectionNames[sector], pair);
    }
}

void AppSettings::setBorvNetwork(const QString& ip, const QString& netmask,
                                 const QString& gateway) {
    setNetwork(BorvSector, ip, netmask, gateway);
}

void AppSettings::setTamrekNetwork(const QString& ip, const QString& netmask,
                                   const QString& gateway) {
    // TAMREK and TAMREKC share this setter, and the active module decides whose section changes.
    // With BORV active, or a name that matches none, the index is 0 and nothing is stored.
    const int family = activeModuleIndex();
    if (family == TamrekSector || family == TamrekcSector)
        setNetwork(family, ip, netmask, gateway);
}

// Unlike setNetwork, this writes an empty value to the file as well.
void AppSettings::store(int sector, const QString& key, const QString& value) {
    (*current)[sector].setValue(key, value);
    writeValue(SectionNames[sector], {key, value});
}

void AppSettings::setActiveModule(int family) {
    // Other numbers are dropped, as they would index past FamilyNames.
    if (family >= 0 && family < 3)
        store(ModuleSector, "ActiveModule", FamilyNames[family]);
}

void AppSettings::setLanguage(const QString& language) { store(LanSector, "Language", language); }

void AppSettings::setSerialNumber(int number) {
    store(TestModeSector, "SerialNumber", QString::number(number));
}

void AppSettings::setFileName(const QString& name) { store(TestModeSector, "Filename", name); }

void AppSettings::incrementSerialNumber() {
    // In 64 bits: the largest int plus one is stored as text, not wrapped.
    store(TestModeSector, "SerialNumber", QString::number(qint64(serialNumber()) + 1));
}
