/*
 * Reads a scenario from a JSON object and works out two values that depend on whether a field was
 * set. Accepted values go straight into the caller's scenario, so keys that are absent keep what
 * they held and texts can be applied one over another. The first key that is refused ends the
 * reading with a reason; values stored before it stay.
 */
#include "sim/scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace sim {

namespace {

constexpr const char* familyModelNames[] = {"", "NavroOtdr-5200X", "PD-OTDR-MODULE"};

struct StopReplyName {
    const char* name;
    Scenario::StopReply reply;
};
constexpr StopReplyName stopReplyNames[] = {
    {"result", Scenario::StopReply::Result},
    {"ackOnly", Scenario::StopReply::AckOnly},
    {"tracesThenSilence", Scenario::StopReply::TracesThenSilence},
};

} // namespace

QString Scenario::effectiveModelName() const {
    if (!modelName.isEmpty())
        return modelName;
    // Families 0 and 1 share the name at index 1.
    return family == 2 ? familyModelNames[2] : familyModelNames[1];
}

int Scenario::firstCurveDelayMs() const {
    // A time scale of 0.25 gives 250 ms here; a firstCurveMs above 0 is taken as it is, without
    // scaling.
    return firstCurveMs > 0 ? firstCurveMs : int(std::lround(1000.0 * timeScale));
}

bool Scenario::fromJson(const QByteArray& json, Scenario& scenario, QString* error) {
    // The caller may pass a null error when it only needs the result. Returning false lets a
    // refusal be written as one return statement.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A text that does not parse gives a document without an object, so this one test covers both
    // bad JSON and a valid array at the top. The parse error then picks the message.
    if (!document.isObject())
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : "scenario is not an object");
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        const bool number = value.isDouble();
        // A string also converts to 0, which is within range for most keys, so the conditions
        // below test number as well.
        const int whole = value.toInt();
        if (key == "family" && number && whole >= 0 && whole <= 2) {
            scenario.family = whole;
        } else if (key == "modelName" && value.isString()) {
            scenario.modelName = value.toString();
        } else if (key == "timeScale" && number && value.toDouble() > 0) {
            scenario.timeScale = value.toDouble();
        } else if (key == "seed" && number && value.toDouble() >= 0) {
            scenario.seed = quint32(value.toDouble());
        } else if (key == "answerDelayMs" && number && whole >= 0) {
            scenario.answerDelayMs = whole;
        } else if (key == "measureMs" && number && whole >= 0) {
            scenario.measureMs = whole;
        } else if (key == "firstCurveMs" && number && whole >= 0) {
            scenario.firstCurveMs = whole;
        } else if (key == "minfFields" && number && (whole == 6 || whole == 8 || whole == 10)) {
            scenario.minfFields = whole;
        } else if (key == "rstAnswers" && value.isBool()) {
            scenario.rstAnswers = value.toBool();
        } else if (key == "startEcho" && value.isBool()) {
            scenario.startEcho = value.toBool();
        } else if (key == "statusUnderOwnId" && value.isBool()) {
            scenario.statusUnderOwnId = value.toBool();
        } else if (key == "stateCodesUnderA0" && value.isBool()) {
            scenario.stateCodesUnderA0 = value.toBool();
        } else if (key == "stopReply" && value.isString()) {
            // Names are compared exactly, including case. The flag tells a wrong name from a wrong
            // type, which falls through to the general message at the end.
            bool found = false;
            for (const StopReplyName& entry : stopReplyNames) {
                if (value.toString() == QLatin1String(entry.name)) {
                    scenario.stopReply = entry.reply;
                    found = true;
                }
            }
            if (!found)
                return fail(QString("unknown stopReply \"%1\"").arg(value.toString()));
        } else if (key == "rebootMs" && number && whole >= 0) {
            scenario.rebootMs = whole;
        } else if (key == "serialBurstGapMs" && number && whole >= 1) {
            scenario.serialBurstGapMs = whole;
        } else if (key == "version" && value.isString()) {
            scenario.version = value.toString();
        } else if (key == "versionAfterUpgrade" && value.isString()) {
            scenario.versionAfterUpgrade = value.toString();
        } else if (key == "rebootAfterUpgrade" && value.isBool()) {
            scenario.rebootAfterUpgrade = value.toBool();
        } else if (key == "pushesToNextClient" && value.isBool()) {
            scenario.pushesToNextClient = value.toBool();
        } else if (key == "wavelengths" && value.isArray() && !value.toArray().isEmpty()) {
            // The given list replaces the defaults: [1550] leaves a module with that one laser.
            // The condition above refuses an empty array.
            scenario.wavelengths.clear();
            for (const QJsonValue& entry : value.toArray()) {
                // An entry that is not a number becomes -1 and fails the range test. The
                // comparison with floor refuses 1550.5, which the cast below would cut to 1550.
                const double nm = entry.toDouble(-1);
                if (nm < 1 || nm > 9999 || nm != std::floor(nm))
                    return fail("a wavelength is not a whole number of nm from 1 to 9999");
                scenario.wavelengths.append(quint32(nm));
            }
        } else if (key == "faults" && value.isArray()) {
            // An empty array is accepted here, unlike for wavelengths, and removes the rules the
            // scenario had.
            scenario.faults.clear();
            for (const QJsonValue& entry : value.toArray()) {
                FaultRule rule;
                if (!entry.isObject())
                    return fail("a fault is not an object");
                // Returns without fail, so a reason the rule's reader put in error is not
                // overwritten.
                if (!FaultRule::fromJson(entry.toObject(), rule, error))
                    return false;
                scenario.faults.append(rule);
            }
        } else {
            // Also reached by a known key whose type or range test failed, hence the two causes in
            // one message.
            return fail(QString("unknown scenario key \"%1\" or value out of range").arg(key));
        }
    }
    return true;
}

} // namespace sim
