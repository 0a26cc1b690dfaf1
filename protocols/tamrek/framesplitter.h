#ifndef KESTRANE_PROTOCOLS_TAMREK_FRAMESPLITTER_H
#define KESTRANE_PROTOCOLS_TAMREK_FRAMESPLITTER_H

#include <QByteArray>
#include <QList>

// Cuts one answer into the frames the module glued together within one idle gap. The pieces
// always concatenate to exactly the answer; anything that does not start with a model name
// stays one piece.
class FrameSplitter {
public:
    static QList<QByteArray> split(const QByteArray& answer);
    // Where the first of those pieces ends, without cutting the others.
    static int firstEnd(const QByteArray& answer);

    // Where the last frame whose head has come declares it ends, following the length fields
    // of glued frames; 0 while the first head has not come or the answer is no frame.
    static qint64 declaredSize(const QByteArray& answer);

    // Index of the model name that `bytes` carries at `pos` in ModelNames::known, or -1.
    static int nameAt(const QByteArray& bytes, int pos);

private:
    class NameFinder;
    static int frameEnd(const QByteArray& answer, int start, NameFinder& names);
};

#endif
