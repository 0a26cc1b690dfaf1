#ifndef KESTRANE_TESTS_PROTOCOLS_TAMREK_TAMREKANSWERSEEDS_H
#define KESTRANE_TESTS_PROTOCOLS_TAMREK_TAMREKANSWERSEEDS_H

#include <QByteArray>
#include <QString>
#include <QVector>

// The seed corpus of fuzz_tamrek_answer: harness inputs that are valid answers, every frame in
// them parsed with result 1. tamrek_seed_writer writes them as files; tamrek_seed_replay
// replays them.
struct TamrekAnswerSeed {
    QString name;
    QByteArray input;
    int frames; // parts the answer splits into
};

QVector<TamrekAnswerSeed> tamrekAnswerSeeds();

#endif
