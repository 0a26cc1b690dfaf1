#ifndef KESTRANE_TESTS_SIM_MODULECOMMANDS_H
#define KESTRANE_TESTS_SIM_MODULECOMMANDS_H

#include "link/command.h"
#include "protocols/borv/borv_protocol.h"
#include "protocols/borv/commandwords.h"
#include "protocols/tamrek/tamrek_protocol.h"

#include <QList>

// The commands the program's module operations queue, filled the way they fill them (records
// through the family's builders, with their time-outs, idle gaps and modes), for tests that play
// the program without its operations layer.
namespace ModuleCommands {

// BORV: a query of the word through its builder, from the program's setting record.
Command borvQuery(BORV_Protocol& borv, CommandWords::Index word);
// The ten settings that start a measurement, LD 1 last.
QList<Command> borvStart(BORV_Protocol& borv, const param::MeasureSettingTyp& settings);
Command borvStop(BORV_Protocol& borv);

// TAMREK frames. Family 1 starts with the extra parameters and the short form, family 2 with
// the long form alone; averageMs 0 with mode 2 is a real-time measurement.
QList<Command> tamrekStart(TAMREK_Protocol& tamrek, int family, quint32 mode, quint32 wavelength,
                           quint32 averageMs);
Command tamrekParameters(TAMREK_Protocol& tamrek, float reflectance, quint32 accuracy,
                         quint32 ghost);
Command tamrekStop(TAMREK_Protocol& tamrek, quint32 kind);
Command tamrekStatus(TAMREK_Protocol& tamrek);
Command tamrekAck(TAMREK_Protocol& tamrek);
Command tamrekResetPeriod(TAMREK_Protocol& tamrek);
// An empty frame when a text does not fit its field.
Command tamrekSetIp(TAMREK_Protocol& tamrek, const QString& ip, const QString& netmask,
                    const QString& gateway);

} // namespace ModuleCommands

#endif
