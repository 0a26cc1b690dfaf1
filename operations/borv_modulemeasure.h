#ifndef KESTRANE_OPERATIONS_BORV_MODULEMEASURE_H
#define KESTRANE_OPERATIONS_BORV_MODULEMEASURE_H

#include "link/protocol.h"
#include "operations/modulecontrol.h"
#include "protocols/borv/param.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>

class Communicator;
class QTimer;

// Drives one BORV measurement from its settings to the SOR file: it takes every Com_Result
// while family 0 is active, decides from the answered command what to ask next, and reports
// each step with ModuleResponse.
//
// A status of 0, a module error code and any failing result clear both command queues. The
// window's own BORV commands queued at that moment are dropped with them; the panels that
// queue such commands are hidden, so nothing the user asked for is lost.
class BORV_ModuleMeasure : public QObject {
    Q_OBJECT
public:
    enum MeasurePhase {
        measureStart = 0,
        measureStop = 1,
        measureSampling = 2,
        measureStatus = 3,
        measureWaveData = 4,
        measureError = 5,
        measureNetwork = 6,
    };

    BORV_ModuleMeasure(QObject* parent, Communicator* comm);
    ~BORV_ModuleMeasure() override;

    // False, with nothing queued, while a course still runs.
    bool startMeasure(param::MeasureSettingTyp settings);
    void stopMeasure();
    // Ends a course that can no longer finish, silently: the timers stop, the queues stay.
    void abortMeasure();

    // For tests: the poll and file intervals, 1000 and 3000 ms by default.
    void setTimerIntervals(int pollMs, int fileMs);

signals:
    void ModuleResponse(BORV_ModuleMeasure::MeasurePhase phase, protocol::ParseResult result,
                        QByteArray payload);

public slots:
    void Show_Com_Result(protocol::ParseResult result, QByteArray payload);
    void on_timer();
    void BORV_MeasureHandle(BORV_ModuleMeasure::MeasurePhase next);

private:
    // One row of the action table: what an acknowledged word does. The handler returns false
    // where no debug line may follow.
    struct Action {
        quint32 code;
        quint32 query;
        bool (BORV_ModuleMeasure::*handle)(const QByteArray& payload);
    };
    static const Action* actionFor(quint32 code, quint32 query);

    bool ldSet(const QByteArray& payload);
    bool stpChecked(const QByteArray& payload);
    bool getfileChecked(const QByteArray& payload);
    bool netSet(const QByteArray& payload);
    bool datChecked(const QByteArray& payload);
    bool statusChecked(const QByteArray& payload);
    bool errChecked(const QByteArray& payload);
    bool wavChecked(const QByteArray& payload);

    void endCourse();
    BORV_Protocol& borv() const;

    Communicator* comm;
    ModuleControl control;
    MeasurePhase phase = measureStart;
    QTimer* pollTimer;
    QTimer* fileTimer;
    bool started = false;
    // From a start or stop until the course's end; a second start waits for it.
    bool courseRunning = false;
};

Q_DECLARE_METATYPE(BORV_ModuleMeasure::MeasurePhase)

#endif
