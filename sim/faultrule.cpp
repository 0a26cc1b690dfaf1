/*
 * Turns one JSON object into a FaultRule. fromJson() clears the rule, then takes the keys one by
 * one: texts are stored directly, ids go through readId(), action names are looked up in a table,
 * and whatever is left must be a number that readInt() accepts. The first key or value that does
 * not fit ends the reading with false, so a rule is complete only when the result is true.
 */
#include "sim/faultrule.h"

#include <QJsonValue>

namespace sim {

namespace {

struct ActionName {
    const char* name;
    FaultRule::Action action;
};

// The names are compared exactly, upper and lower case included. An action that is missing here
// cannot be chosen from JSON, even if the enum has it.
constexpr ActionName actionNames[] = {
    {"silence", FaultRule::Action::Silence},
    {"delay", FaultRule::Action::Delay},
    {"errorCode", FaultRule::Action::ErrorCode},
    {"replace", FaultRule::Action::Replace},
    {"cut", FaultRule::Action::Cut},
    {"pace", FaultRule::Action::Pace},
    {"flood", FaultRule::Action::Flood},
    {"glue", FaultRule::Action::Glue},
    {"extra", FaultRule::Action::Extra},
    {"repeat", FaultRule::Action::Repeat},
    {"drop", FaultRule::Action::Drop},
    {"close", FaultRule::Action::Close},
    {"wrongLength", FaultRule::Action::WrongLength},
    {"overCapacity", FaultRule::Action::OverCapacity},
    {"lengthMismatch", FaultRule::Action::LengthMismatch},
    {"send", FaultRule::Action::Send},
    {"mute", FaultRule::Action::Mute},
};

// Ids are written as numbers or as "0x..." texts, since JSON has no hexadecimal.
bool readId(const QJsonValue& value, quint32& id) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The range is checked before the cast, because converting a double outside 0 to
        // 4294967295 to quint32 is undefined. A fraction is cut off: 3.7 becomes id 3.
        if (number < 0 || number > 4294967295.0)
            return false;
        id = quint32(number);
        return true;
    }
    if (!value.isString())
        return false;
    bool ok = false;
    // Base 0 lets the prefix decide: "0x10" and "16" both give 16, while "010" is octal and gives
    // 8. Reading 64 bits lets "0x100000000" parse, so the range check is what refuses it.
    const qulonglong number = value.toString().toULongLong(&ok, 0);
    if (!ok || number > 0xffffffffULL)
        return false;
    id = quint32(number);
    return true;
}

bool readInt(const QJsonValue& value, qint64& out) {
    if (!value.isDouble())
        return false;
    // Fractions are cut toward zero, so 2.9 gives 2. A value that is not a number leaves `out` as
    // it was.
    out = qint64(value.toDouble());
    return true;
}

} // namespace

bool FaultRule::fromJson(const QJsonObject& object, FaultRule& rule, QString* error) {
    // A rule object used before must not carry old values over, since keys absent from the JSON
    // are never assigned below.
    rule = FaultRule();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        qint64 number = 0;
        if (key == "word") {
            if (!value.isString())
                return fail("fault key \"word\" needs a text");
            rule.word = value.toString();
        } else if (key == "id" || key == "sendId") {
            quint32 id = 0;
            if (!readId(value, id))
                return fail(QString("fault key \"%1\" needs an id").arg(key));
            (key == "id" ? rule.id : rule.sendId) = id;
        } else if (key == "bytes") {
            if (!value.isString())
                return fail("fault key \"bytes\" needs a text");
            rule.bytes = value.toString().toLatin1();
        } else if (key == "action") {
            bool found = false;
            for (const ActionName& entry : actionNames) {
                if (value.toString() == QLatin1String(entry.name)) {
                    rule.action = entry.action;
                    found = true;
                }
            }
            if (!found)
                return fail(QString("unknown fault action \"%1\"").arg(value.toString()));
        } else if (readInt(value, number)) {
            if (key == "nth")
                rule.nth = int(number);
            else if (key == "atMs")
                rule.atMs = number;
            else if (key == "delayMs")
                rule.delayMs = int(number);
            else if (key == "code")
                rule.code = int(number);
            else if (key == "cutAfter")
                rule.cutAfter = int(number);
            else if (key == "restAfterMs")
                rule.restAfterMs = int(number);
            else if (key == "bytesPerSecond")
                rule.bytesPerSecond = int(number);
            else
                return fail(QString("unknown fault key \"%1\"").arg(key));
        } else {
            return fail(QString("unknown fault key \"%1\" or wrong value type").arg(key));
        }
    }
    // The action defaults to Silence, so without this check a rule that forgot its action would
    // pass as one that suppresses answers.
    if (!object.contains("action"))
        return fail("fault without \"action\"");
    return true;
}

} // namespace sim
