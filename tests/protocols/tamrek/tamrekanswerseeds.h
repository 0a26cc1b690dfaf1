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
// Megabytes of glued frames for a campaign with a large -max_len: full result frames, and tiny
// frames with broken length fields between valid ones (frames -1: not all of them parse).
// Written by tamrek_seed_writer --large, not committed.
QVector<TamrekAnswerSeed> tamrekLargeAnswerSeeds();

#endif
