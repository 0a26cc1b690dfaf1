// Writes the fuzz_tamrek_answer seed corpus: tamrek_seed_writer <directory>
#include "tamrekanswerseeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Exit code 2 means a wrong argument count, 1 a directory or file that failed. The first failure
// ends the run, and files written before it stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tamrek_seed_writer <directory>\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const TamrekAnswerSeed& seed : tamrekAnswerSeeds()) {
        QFile file(directory.filePath(seed.name));
        // A short write counts as a failure too, not only a file that does not open.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.input) != seed.input.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
