#include "protocols/tamrek/framesplitter.h"

#include "protocols/tamrek/framelayout.h"
#include "protocols/tamrek/framereader.h"
#include "protocols/tamrek/modelnames.h"

#include <cstring>

QList<QByteArray> FrameSplitter::split(const QByteArray& answer) {
    if (nameAt(answer, 0) < 0)
        return {answer};
    QList<QByteArray> pieces;
    int start = 0;
    while (start < answer.size()) {
        const int end = frameEnd(answer, start);
        pieces.append(answer.mid(start, end - start));
        start = end;
    }
    return pieces;
}

int FrameSplitter::nameAt(const QByteArray& bytes, int pos) {
    for (std::size_t i = 0; i < ModelNames::knownCount; ++i) {
        const char* name = ModelNames::known[i];
        const int length = int(std::strlen(name));
        if (pos >= 0 && bytes.size() - pos >= length &&
            std::memcmp(bytes.constData() + pos, name, size_t(length)) == 0)
            return int(i);
    }
    return -1;
}

int FrameSplitter::frameEnd(const QByteArray& answer, int start) {
    // The length field is trusted only when it is plausible and lands where a frame may end;
    // otherwise the next model name marks the end.
    FrameReader reader(answer, start + FrameLayout::lengthOffset);
    if (reader.remaining() >= int(sizeof(quint32))) {
        const quint32 length = reader.u32();
        const quint32 left = quint32(answer.size() - start);
        if (length >= quint32(FrameLayout::idEnd) && length <= left) {
            const int end = start + int(length);
            if (end == answer.size() || nameAt(answer, end) >= 0)
                return end;
        }
    }
    return nextName(answer, start + FrameLayout::nameSize);
}

int FrameSplitter::nextName(const QByteArray& answer, int from) {
    int nearest = answer.size();
    if (from >= answer.size())
        return nearest;
    for (const char* name : ModelNames::known) {
        const int found = answer.indexOf(name, from);
        if (found >= 0 && found < nearest)
            nearest = found;
    }
    return nearest;
}
