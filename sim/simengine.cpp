/*
 * Runs a simulated module on the local host over TCP, TFTP and, if asked for, a serial
 * pseudo-terminal. Incoming bytes are cut into lines, frames or bursts, matched against the fault
 * rules, answered by a responder and queued in an outbox that flush empties as items fall due. A
 * periodic tick does what no input triggers: pushed frames, timed faults, delayed writes, new
 * result files and owed reboots. open must succeed before traffic or pushes are handled, since it
 * creates the responders and the TFTP state they use.
 */
#include "sim/simengine.h"

#include "tools/tftpserver/tftpserver.h"
#include "tools/tftpserver/tftpserverstate.h"

#include <QSocketNotifier>

#include <algorithm>

namespace sim {

namespace {

constexpr int tickMs = 5;
constexpr int tamrekSpacingMs = 350;
constexpr qint64 unterminatedLineMs = 1000;
constexpr int maxLineBytes = 65536;
const char* const resultFileName = "otdr_result.sor";
const char* const firmwareFileName = "OTDR_Encode.bin";

// Cuts at whichever stop comes first, so both "ABC?1 2" and "ABC 1?" give "ABC". A line with
// neither is returned whole.
QByteArray borvWordOf(const QByteArray& line) {
    int end = line.size();
    for (const char stop : {'?', ' '}) {
        const int at = line.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return line.left(end);
}

// Pads to eight digits, so 0x1a becomes "0x0000001a" and ids have the same width in the log.
QString idText(quint32 id) { return QString("0x%1").arg(id, 8, 16, QChar('0')); }

// The frames the program answers with an acknowledgement, whatever made the module send them.
constexpr quint32 acknowledgedIds[] = {TamrekResponder::ResultId, TamrekResponder::TraceId,
                                       TamrekResponder::WorkStatusId, TamrekResponder::AckId};

// Marks the writes that carry the id of such a frame; a frame cut in pieces counts once, with
// the piece that completes its id.
void markAwaitingAck(QList<Outbox::Item>& items) {
    constexpr int idEnd = tamrek::IdOffset + 4;
    QByteArray head;
    for (Outbox::Item& item : items) {
        // An item that is not a continuation begins a new frame, so the bytes collected for the
        // previous one no longer count.
        if (!item.continuation)
            head.clear();
        const bool idBefore = head.size() >= idEnd;
        // Collects no more than the bytes up to the end of the id. If a frame is cut one byte
        // before that end, the first piece is not marked, the second completes the id and may be
        // marked, and a third finds idBefore true and is not.
        head += item.bytes.left(std::max(0, idEnd - head.size()));
        bool whole = false;
        const quint32 id = tamrek::readU32(head, tamrek::IdOffset, &whole);
        item.awaitsAck = !idBefore && whole &&
                         std::find(std::begin(acknowledgedIds), std::end(acknowledgedIds), id) !=
                             std::end(acknowledgedIds);
    }
}

// Merges the rules for one TFTP request into one set of faults. A rule counts if it is not timed
// and its word has a dot, as a file name does. Where two rules set the same value, the later one
// wins.
TftpFaults tftpFaultsOf(const QList<FaultRule>& rules) {
    TftpFaults faults;
    for (const FaultRule& rule : rules) {
        if (rule.timed() || !rule.word.contains('.'))
            continue;
        switch (rule.action) {
        case FaultRule::Action::ErrorCode:
            faults.errorFor.insert(
                rule.word, {quint16(rule.code), rule.code == 1 ? QString("File not found")
                                                               : QString("Access violation")});
            break;
        case FaultRule::Action::Silence:
            faults.silent = true;
            break;
        case FaultRule::Action::Cut:
            // A cut below 1 is raised to 1; a cut of 3 stays 3.
            faults.stopAfterBlocks = std::max(1, rule.cutAfter);
            break;
        case FaultRule::Action::Delay:
            faults.delayPerBlockMs = rule.delayMs;
            break;
        default:
            break;
        }
    }
    return faults;
}

} // namespace

// Families 1 and 2 get 350 ms of spacing on the TCP outbox, family 0 none. timedFiredFor has one
// slot per fault rule, holding the start time of the measurement the rule last fired in; -1 means
// it has not fired yet.
SimEngine::SimEngine(const Scenario& scenario, RequestLog& log, Notify notify)
    : scenario(scenario), requests(log), notify(std::move(notify)), state(scenario),
      faults(scenario.faults), tcpOut(scenario.family == 0 ? 0 : tamrekSpacingMs), serialOut(0),
      timedFiredFor(scenario.faults.size(), -1) {
    clock.start();
}

SimEngine::~SimEngine() {
    tick.stop();
    if (client)
        client->abort();
}

quint16 SimEngine::tftpPort() const { return tftp ? tftp->port() : 0; }

// The error pointer is written without a test, so it must not be null.
bool SimEngine::open(QString* error) {
    if (!server.listen(QHostAddress::LocalHost, scenario.tcpPort)) {
        *error = QString("tcp 127.0.0.1:%1: %2").arg(scenario.tcpPort).arg(server.errorString());
        return false;
    }
    // Read back from the server because a configured port of 0 lets the system choose. The
    // responders get this number, and relisten uses it too, so the module returns on the same port
    // after a reboot.
    listeningPort = server.serverPort();
    state.resetNetwork(listeningPort);
    borv = std::make_unique<BorvResponder>(state, listeningPort);
    tamrek = std::make_unique<TamrekResponder>(state);
    serial = std::make_unique<SerialResponder>(state, listeningPort);
    connect(&server, &QTcpServer::newConnection, this, &SimEngine::onNewConnection);

    tftpState = std::make_shared<TftpServerState>();
    // Each request gets the rules on its name whose turn it is, so `nth` holds here too.
    tftpState->setRequestFaults(
        [this](const QString& name) { return tftpFaultsOf(faults.matchTftp(name)); });
    // The module takes firmware under its one name and refuses every other upload.
    tftpState->setWriteFilter([](const QString& name) { return name == firmwareFileName; });
    // Taken as it is stored, so a client told of its success finds it on record.
    tftpState->setStoredHook([this](const QString& name) { takeUpload(name); });
    // Created once the hooks are set, so the first request already meets the faults, the filter
    // and the upload handling.
    tftp = std::make_unique<TftpServer>(tftpState);
    if (!tftp->listen(QHostAddress::LocalHost, scenario.tftpPort)) {
        *error = QString("tftp 127.0.0.1:%1: cannot bind: %2")
                     .arg(scenario.tftpPort)
                     .arg(tftp->errorString());
        // The common case: --tftp-port 69 without root.
        if (tftp->error() == QAbstractSocket::SocketAccessError && scenario.tftpPort < 1024)
            *error += " (ports below 1024 need root: start the simulator as root, or leave "
                      "--tftp-port out for a free port)";
        return false;
    }

    if (scenario.serialPty) {
        pty = std::make_unique<PtyEndpoint>();
        if (!pty->open(error))
            return false;
        ptyNotifier = new QSocketNotifier(pty->masterDescriptor(), QSocketNotifier::Read, this);
        connect(ptyNotifier, &QSocketNotifier::activated, this, &SimEngine::onSerialReadable);
    }
    burstTimer.setSingleShot(true);
    // Each arriving piece restarts this single-shot timer, so it expires only after a full gap
    // without bytes.
    burstTimer.setInterval(scenario.serialBurstGapMs);
    connect(&burstTimer, &QTimer::timeout, this, &SimEngine::onSerialBurstEnd);
    relisten.setSingleShot(true);
    connect(&relisten, &QTimer::timeout, this,
            [this] { server.listen(QHostAddress::LocalHost, listeningPort); });
    tick.setInterval(tickMs);
    connect(&tick, &QTimer::timeout, this, &SimEngine::onTick);
    tick.start();
    return true;
}

void SimEngine::onNewConnection() {
    while (QTcpSocket* next = server.nextPendingConnection()) {
        // One client at a time: a new connection replaces the old one.
        dropConnection();
        client = next;
        connect(next, &QTcpSocket::readyRead, this, &SimEngine::onTcpReadable);
        // The socket is its own receiver, so this connection survives when dropConnection cuts the
        // signals to the engine, and a replaced socket still deletes itself.
        connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
        // A new connection ends any silence, on the serial line as well.
        silent = false;
        serialSilent = false;
        if (tamrek && !scenario.pushesToNextClient)
            tamrek->dropOwedPushes(now());
        LogEntry entry;
        entry.ms = now();
        entry.note = "connected";
        log(entry);
    }
}

void SimEngine::onTcpReadable() {
    // Bytes from a socket that is no longer the current client must not reach the buffers of the
    // one that replaced it.
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket != client)
        return;
    const QByteArray bytes = socket->readAll();
    if (scenario.family == 0) {
        // The age of an unfinished line counts from its first bytes; onTick compares it with the
        // limit.
        if (tcpLine.isEmpty())
            tcpLineSinceMs = now();
        tcpLine += bytes;
        int at = -1;
        // client is tested in each round because handling a line can close the connection, after
        // which nothing more may be answered.
        while (client && (at = tcpLine.indexOf("\r\n")) >= 0) {
            const QByteArray line = tcpLine.left(at);
            // Taken out before the line is handled, since handling may clear the buffer. With
            // "ab", CR LF, "cd" buffered, at is 2, four bytes go and "cd" stays.
            tcpLine.remove(0, at + 2);
            tcpLineSinceMs = now();
            handleBorv(line, Channel::Tcp);
        }
        if (tcpLine.size() > maxLineBytes) {
            violation("BORV line without CR LF");
            tcpLine.clear();
        }
        return;
    }
    splitter.append(bytes);
    QByteArray frame;
    while (client) {
        // The splitter keeps an incomplete frame for the next read. Any result other than NeedMore
        // and Frame hands over bytes that form no frame, which are answered and logged without a
        // fault rule.
        const tamrek::FrameSplitter::Result result = splitter.next(frame);
        if (result == tamrek::FrameSplitter::Result::NeedMore)
            break;
        if (result == tamrek::FrameSplitter::Result::Frame) {
            handleFrame(frame);
            continue;
        }
        LogEntry entry;
        entry.ms = now();
        entry.text = "unframed bytes";
        entry.request = frame;
        queue(tcpOut, Channel::Tcp, tamrek->answerGarbage(frame), nullptr, entry);
    }
}

void SimEngine::onSerialReadable() {
    const QByteArray bytes = pty->readAvailable();
    if (bytes.isEmpty())
        return;
    if (scenario.family != 0) {
        // A serial command is one burst, ended by silence; it has no terminator.
        serialBuffer += bytes;
        burstTimer.start();
        return;
    }
    // Family 0 ends its commands with CR LF on the serial line too, so they are cut as on TCP. No
    // client is needed here, as this channel works without a connection.
    serialBuffer += bytes;
    int at = -1;
    while ((at = serialBuffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = serialBuffer.left(at);
        serialBuffer.remove(0, at + 2);
        handleBorv(line, Channel::Serial);
    }
    if (serialBuffer.size() > maxLineBytes) {
        violation("BORV line without CR LF");
        serialBuffer.clear();
    }
}

void SimEngine::onSerialBurstEnd() {
    // Bytes already waiting came within the burst; only a busy thread left them unread.
    const QByteArray waiting = pty ? pty->readAvailable() : QByteArray();
    if (!waiting.isEmpty()) {
        serialBuffer += waiting;
        burstTimer.start();
        return;
    }
    // Emptied before the burst is handled, so bytes that come later start a new command.
    const QByteArray burst = serialBuffer;
    serialBuffer.clear();
    if (!burst.isEmpty())
        handleSerial(burst);
}

void SimEngine::handleBorv(const QByteArray& line, Channel channel) {
    const qint64 t = now();
    // The rule is looked up once per request and passed on, so the responder and the shaping of
    // the writes act on the same one.
    const FaultRule* rule = faults.match(borvWordOf(line), 0);
    const Reply reply = borv->answer(line, t, rule);
    LogEntry entry;
    entry.ms = t;
    entry.channel = channel;
    entry.text = QString::fromLatin1(line);
    entry.request = line;
    queue(channel == Channel::Tcp ? tcpOut : serialOut, channel, reply, rule, entry);
}

void SimEngine::handleFrame(const QByteArray& frame) {
    const qint64 t = now();
    const quint32 id = TamrekResponder::requestId(frame);
    const FaultRule* rule = faults.match(QByteArray(), id);
    // Balances what flush added when the frames went out: after two such frames the count is 2,
    // one acknowledgement makes it 1, and one that arrives at 0 is a violation.
    if (id == TamrekResponder::AcknowledgeId) {
        requests.countAck();
        if (framesAwaitingAck > 0) {
            --framesAwaitingAck;
            requests.setAwaitingAck(framesAwaitingAck);
        } else {
            violation("acknowledgement without a frame to acknowledge");
        }
    }
    const Reply reply = tamrek->answer(frame, t, rule);
    LogEntry entry;
    entry.ms = t;
    entry.id = id;
    // Parameters 01 02 under id 0x10000000 are logged as "0x10000000 0102".
    entry.text = idText(id) + ' ' + QString::fromLatin1(frame.mid(tamrek::ParamsOffset).toHex());
    entry.request = frame;
    queue(tcpOut, Channel::Tcp, reply, rule, entry);
}

void SimEngine::handleSerial(const QByteArray& burst) {
    const FaultRule* rule = faults.match(SerialResponder::wordOf(burst), 0);
    const Reply reply = serial->answer(burst, rule);
    LogEntry entry;
    entry.ms = now();
    entry.channel = Channel::Serial;
    entry.text = QString::fromLatin1(burst);
    entry.request = burst;
    queue(serialOut, Channel::Serial, reply, rule, entry);
}

// Common end of all requests: records violations, shapes and schedules the writes, logs the
// exchange and sends what is due. entry.ms must hold the time of the request, as the due times are
// counted from it.
void SimEngine::queue(Outbox& outbox, Channel channel, const Reply& reply, const FaultRule* rule,
                      LogEntry entry) {
    for (const QString& text : reply.violations)
        violation(text);
    // A new result must be on TFTP before an answer can tell the program about it.
    syncTftp();
    entry.note = reply.note;
    // The request is still logged, marked as silent. Returning here also skips a close or reboot
    // the reply asked for.
    if ((silent && channel == Channel::Tcp) || (serialSilent && channel == Channel::Serial)) {
        entry.note += entry.note.isEmpty() ? "silent" : ", silent";
        log(entry);
        return;
    }
    // Without a fault that shifts it, a request at 1000 ms with a delay of 5 is answered at 1005.
    QList<Outbox::Item> items =
        FaultBook::shape(reply.writes, entry.ms + scenario.answerDelayMs, rule);
    if (channel == Channel::Tcp && scenario.family != 0)
        markAwaitingAck(items);
    if (reply.close) {
        Outbox::Item close;
        close.atMs = entry.ms + scenario.answerDelayMs;
        close.close = true;
        items.append(close);
    }
    // The last item carries the reboot, so it happens after the answer has gone. With nothing to
    // send there is no item to carry it, and it starts at once.
    if (reply.rebootMs > 0) {
        if (items.isEmpty())
            reboot(reply.rebootMs);
        else
            items.last().rebootMs = reply.rebootMs;
    }
    // Logs the bytes after the fault rule has shaped them, not the responder's original answer.
    for (const Outbox::Item& item : items)
        entry.answer += item.bytes;
    outbox.answer(items, entry.ms, reply.timeoutMs);
    log(entry);
    flush(outbox, channel);
    // Comes after the answer is queued, so the request that triggers the mute is still answered
    // and only later ones are not.
    muteAfter(rule);
}

void SimEngine::muteAfter(const FaultRule* rule) {
    if (!rule || rule->action != FaultRule::Action::Mute)
        return;
    silent = true;
    serialSilent = true;
    LogEntry entry;
    entry.ms = now();
    entry.note = "muted";
    log(entry);
}

// Carries out the actions that are due. TCP actions without a client send nothing, which also
// holds for the rest of a batch once one of its actions has closed the connection.
void SimEngine::flush(Outbox& outbox, Channel channel) {
    for (const Outbox::Action& action : outbox.poll(now())) {
        if (channel == Channel::Serial) {
            // Logged before it goes: a peer that has read the bytes finds the write on record.
            if (pty && !action.bytes.isEmpty()) {
                requests.addWrite({now(), channel, action.bytes});
                pty->write(action.bytes);
            }
        } else if (client) {
            // Owed before it goes, like the write's record.
            if (action.framesAwaitingAck > 0) {
                framesAwaitingAck += action.framesAwaitingAck;
                requests.setAwaitingAck(framesAwaitingAck);
            }
            if (!action.bytes.isEmpty()) {
                requests.addWrite({now(), channel, action.bytes});
                client->write(action.bytes);
                // Out when due, not a turn of this thread's loop later: a paced answer's
                // pieces must not gain gaps of their own.
                client->flush();
            }
            // A reboot closes the connection itself, once new ones are refused.
            if (action.close && action.rebootMs <= 0)
                dropConnection();
        }
        // Outside the channel branches, so a reboot ordered over the serial line also takes down
        // TCP, with or without a client.
        if (action.rebootMs > 0)
            reboot(action.rebootMs);
    }
}

void SimEngine::takePushes() {
    const qint64 t = now();
    if (scenario.family == 0) {
        state.advance(t);
        return;
    }
    // An id of 0 means nothing is due. Without a client or during silence the frame is not taken
    // from the responder, so it remains owed.
    const quint32 id = tamrek->duePush(t);
    // Taken when due, not when the line is quiet: a program that asks within every spacing
    // would otherwise never get the result. The outbox puts it behind the answers owed.
    if (id == 0 || !client || silent)
        return;
    // The file is on TFTP before the result frame tells the program to fetch it.
    syncTftp();
    // Looked up only once the push is certain to be taken, so a rule is not matched by a frame
    // that stays owed.
    const FaultRule* rule = faults.match(QByteArray(), id);
    const QByteArray frame = tamrek->takePush(id, t, rule);
    LogEntry entry;
    entry.ms = t;
    entry.id = id;
    entry.text = "push " + idText(id);
    QList<Outbox::Item> items = FaultBook::shape({frame}, t, rule);
    markAwaitingAck(items);
    for (const Outbox::Item& item : items) {
        entry.answer += item.bytes;
        tcpOut.push(item);
    }
    log(entry);
    muteAfter(rule);
}

void SimEngine::fireTimedFaults() {
    const Measurement& m = state.measurement();
    if (!m.running)
        return;
    const qint64 t = now();
    const QList<FaultRule>& rules = faults.all();
    for (int i = 0; i < rules.size(); ++i) {
        const FaultRule& rule = rules[i];
        // Fires once per measurement. With atMs 2000 and a start at 10000, the first tick at 12000
        // or later fires it and stores 10000; a measurement with another start time arms it again.
        if (!rule.timed() || timedFiredFor[i] == m.startMs || m.elapsed(t) < rule.atMs)
            continue;
        timedFiredFor[i] = m.startMs;
        LogEntry entry;
        entry.ms = t;
        entry.id = rule.sendId;
        if (rule.action == FaultRule::Action::Drop) {
            entry.note = "timed drop";
            // On record before the close, so a peer that has seen it finds it.
            log(entry);
            dropConnection();
            continue;
        }
        if (rule.action == FaultRule::Action::Silence) {
            entry.note = "timed silence";
            // Stops TCP only, whereas a mute rule stops the serial line as well.
            silent = true;
        } else if (scenario.family != 0 && (rule.action == FaultRule::Action::Send ||
                                            rule.action == FaultRule::Action::ErrorCode)) {
            // An error code becomes a pushed report that the measurement failed, logged under
            // AckId; a send rule pushes its own id.
            const bool failed = rule.action == FaultRule::Action::ErrorCode;
            if (failed) {
                entry.id = TamrekResponder::AckId;
                entry.note = QString("measurement failed, code %1").arg(rule.code);
            }
            pushNow(failed ? tamrek->measurementFailed(quint32(rule.code), t)
                           : tamrek->unsolicited(rule.sendId, t),
                    entry);
            continue;
        }
        log(entry);
    }
}

void SimEngine::pushUnasked(quint32 id) {
    if (scenario.family == 0)
        return;
    LogEntry entry;
    entry.ms = now();
    entry.id = id;
    pushNow(tamrek->unsolicited(id, entry.ms), entry);
}

// The notifier goes before the terminal, so it does not watch a closed descriptor. Stopping the
// timer and clearing the buffer discards a half-received command.
void SimEngine::hangUpSerial() {
    delete ptyNotifier;
    ptyNotifier = nullptr;
    burstTimer.stop();
    serialBuffer.clear();
    pty.reset();
}

// Neither fault rules nor silence apply on this path. The caller sets entry.ms, which is also the
// due time, and entry.id; the frame leaves with the next flush.
void SimEngine::pushNow(const QByteArray& frame, LogEntry entry) {
    Outbox::Item item;
    item.bytes = frame;
    item.atMs = entry.ms;
    QList<Outbox::Item> items{item};
    markAwaitingAck(items);
    entry.text = "push " + idText(entry.id);
    entry.answer = frame;
    tcpOut.push(items.first());
    log(entry);
}

void SimEngine::syncTftp() {
    // The serial number makes repeated calls cheap: one result is published once, though the tick,
    // the answers and the pushes all call this.
    if (!state.measuredSor() || state.sorSerial() == sorSerialOnTftp)
        return;
    sorSerialOnTftp = state.sorSerial();
    QByteArray sor = state.sor();
    // A replace rule on the result file's name serves its bytes instead: a damaged file.
    for (const FaultRule& rule : faults.all()) {
        if (!rule.timed() && rule.word == resultFileName &&
            rule.action == FaultRule::Action::Replace)
            sor = rule.bytes;
    }
    tftpState->setFile(resultFileName, sor);
    // Records the bytes being served, so after a replace rule it is the damaged file, not the
    // measured one.
    requests.setLastSor(sor);
}

void SimEngine::takeUpload(const QString& name) {
    if (name != firmwareFileName)
        return;
    const QByteArray firmware = tftpState->file(firmwareFileName);
    if (firmware.isEmpty())
        return;
    // Emptied once taken, so the next upload shows as new.
    tftpState->setFile(firmwareFileName, QByteArray());
    requests.addUpload(firmware);
    // Takes effect with the upload itself, so a version request before any restart already gets
    // the new text.
    state.version = scenario.versionAfterUpgrade;
    LogEntry entry;
    entry.ms = now();
    entry.channel = Channel::Tftp;
    entry.text = QString("upload %1").arg(firmwareFileName);
    entry.request = firmware;
    entry.note = "version " + state.version;
    log(entry);
    // The restart waits for the next tick: the transfer's last ACK goes first.
    rebootOwed = scenario.rebootAfterUpgrade;
}

void SimEngine::onTick() {
    // Pushes and timed faults run before the flush, so frames they queue can leave in the same
    // tick.
    takePushes();
    fireTimedFaults();
    flush(tcpOut, Channel::Tcp);
    if (pty)
        pty->send();
    flush(serialOut, Channel::Serial);
    syncTftp();
    if (rebootOwed) {
        rebootOwed = false;
        reboot(scenario.rebootMs);
    }
    // Clearing the buffer makes one stuck line count as one violation, not one per tick.
    if (!tcpLine.isEmpty() && now() - tcpLineSinceMs > unterminatedLineMs) {
        violation("BORV line without CR LF");
        tcpLine.clear();
    }
}

void SimEngine::reboot(int ms) {
    // On record before the connection closes, so a client that has seen the close finds it.
    LogEntry entry;
    entry.ms = now();
    entry.note = QString("rebooting for %1 ms").arg(ms);
    log(entry);
    state.stop(now(), false);
    // Refused, not merely unanswered, until the module is back; refused before the connection
    // closes, so a client that reconnects as soon as it sees the close is refused too.
    server.close();
    dropConnection();
    // With 3000 ms the port opens again three seconds later. Another reboot during the outage
    // starts the wait anew.
    relisten.start(ms);
}

void SimEngine::dropConnection() {
    if (client) {
        // Cut first, so closing the old socket calls nothing in the engine. disconnectFromHost
        // still lets bytes already written go out.
        client->disconnect(this);
        client->disconnectFromHost();
        client = nullptr;
    }
    // Queued answers and half-received input belong to the old connection and must not reach the
    // next client or be joined to its bytes.
    tcpOut.clear();
    splitter.clear();
    tcpLine.clear();
}

void SimEngine::log(const LogEntry& entry) {
    // Stored before the callback runs, so a listener that reads the log from it finds the entry.
    requests.append(entry);
    if (notify)
        notify(entry);
}

void SimEngine::violation(const QString& text) { requests.addViolation(text); }

} // namespace sim
