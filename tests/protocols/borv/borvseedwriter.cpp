// Writes the fuzz_borv_answer seed corpus: borv_seed_writer [--large] <directory>. With --large
// it writes the large seeds instead.
#include "borvanswerseeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Three arguments are accepted only with --large in front; other counts print the usage and
    // return 2.
    const bool large = argc == 3 && std::strcmp(argv[1], "--large") == 0;
    if (argc != 2 && !large) {
        std::fprintf(stderr, "usage: borv_seed_writer [--large] <directory>\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[argc - 1]));
    // Makes missing parent directories too and succeeds when the directory exists.
    if (!directory.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[argc - 1]);
        return 1;
    }
    for (const BorvAnswerSeed& seed : large ? borvLargeAnswerSeeds() : borvAnswerSeeds()) {
        QFile file(directory.filePath(seed.name));
        // A short write counts as a failure like a failed open, so no truncated seed goes
        // unnoticed.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.input) != seed.input.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
