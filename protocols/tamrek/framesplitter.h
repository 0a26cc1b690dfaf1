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

    // The largest frame a module sends: a result of the second kind, its sixteen head words,
    // its count and the most samples any frame's record holds.
    static const qint64 largestFrame;
    // One legal answer: the command's own frame and, glued beside it, at most the frames a
    // module pushes of its own accord (a status, a live trace, a result).
    static constexpr int framesPerAnswer = 4;

    // The size of one legal answer as its heads (name, length and id) declare it: the first
    // frame's length, and the lengths of the frames glued behind it, each id once, at most
    // framesPerAnswer frames. A length no frame can have, one over largestFrame, or an id that
    // came before in the answer declares nothing more: a stream of frames cannot buy itself
    // time. 0 while the first head has not come or the answer is no frame.
    static qint64 declaredSize(const QByteArray& answer);

    // Index of the model name that `bytes` carries at `pos` in ModelNames::known, or -1.
    static int nameAt(const QByteArray& bytes, int pos);

private:
    class NameFinder;
    static int frameEnd(const QByteArray& answer, int start, NameFinder& names);
};

#endif
