#ifndef KESTRANE_TESTS_PROTOCOLS_BORV_BORVANSWERSEEDS_H
#define KESTRANE_TESTS_PROTOCOLS_BORV_BORVANSWERSEEDS_H

#include <QByteArray>
#include <QString>
#include <QVector>

// The seed corpus of fuzz_borv_answer: harness inputs that are valid answers, each parsed with
// result 1. borv_seed_writer writes them as files; borv_seed_replay replays them.
struct BorvAnswerSeed {
    QString name;
    QByteArray input;
};

QVector<BorvAnswerSeed> borvAnswerSeeds();
// The largest answers, for a campaign with a large -max_len: a full GETFILE answer and full DAT
// answers in both layouts. Written by borv_seed_writer --large, not committed.
QVector<BorvAnswerSeed> borvLargeAnswerSeeds();

#endif
