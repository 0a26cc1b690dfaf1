#include "protocols/tamrek/framesplitter.h"

#include "protocols/tamrek/framelayout.h"
#include "protocols/tamrek/framereader.h"
#include "protocols/tamrek/modelnames.h"
#include "protocols/tamrek/resultfields.h"
#include "protocols/tamrek/tk_param.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr qint64 mostSamples =
    std::max({TK_param::ResultTyp::capacity, TK_param::ResultKind1Typ::capacity,
              TK_param::TraceTyp::capacity, TK_param::TraceKind1Typ::capacity});

} // namespace

const qint64 FrameSplitter::largestFrame =
    FrameLayout::paramOffset + qint64(ResultFields::kind1HeadWords + 1) * sizeof(quint32) +
    mostSamples * sizeof(quint16) + FrameLayout::trailerSize;

// Where each model name next occurs. The splitter only moves forward, so a name is searched again
// only once the splitter has passed its last find, and the whole split reads the answer once per
// name however many pieces a broken answer falls into.
class FrameSplitter::NameFinder {
public:
    explicit NameFinder(const QByteArray& answer) : answer(answer) { found.fill(notSearched); }

    // The nearest model name at or after `from`, or the answer's end; `from` never decreases.
    int nearestFrom(int from) {
        int nearest = answer.size();
        if (from >= answer.size())
            return nearest;
        for (std::size_t i = 0; i < ModelNames::knownCount; ++i) {
            if (found[i] == notSearched || (found[i] >= 0 && found[i] < from))
                found[i] = answer.indexOf(ModelNames::known[i], from);
            if (found[i] >= 0 && found[i] < nearest)
                nearest = found[i];
        }
        return nearest;
    }

private:
    static constexpr int notSearched = -2;
    const QByteArray& answer;
    std::array<int, ModelNames::knownCount> found;
};

QList<QByteArray> FrameSplitter::split(const QByteArray& answer) {
    if (nameAt(answer, 0) < 0)
        return {answer};
    QList<QByteArray> pieces;
    NameFinder names(answer);
    int start = 0;
    while (start < answer.size()) {
        const int end = frameEnd(answer, start, names);
        pieces.append(answer.mid(start, end - start));
        start = end;
    }
    return pieces;
}

int FrameSplitter::firstEnd(const QByteArray& answer) {
    if (nameAt(answer, 0) < 0)
        return answer.size();
    NameFinder names(answer);
    return frameEnd(answer, 0, names);
}

qint64 FrameSplitter::declaredSize(const QByteArray& answer) {
    std::array<quint32, framesPerAnswer> ids{};
    int frames = 0;
    qint64 end = 0;
    while (frames < framesPerAnswer && answer.size() - end >= FrameLayout::idEnd &&
           nameAt(answer, int(end)) >= 0) {
        const quint32 length = FrameReader(answer, int(end) + FrameLayout::lengthOffset).u32();
        if (length < quint32(FrameLayout::idEnd) || length > largestFrame)
            break;
        const quint32 id = FrameReader(answer, int(end) + FrameLayout::idOffset).u32();
        if (std::find(ids.begin(), ids.begin() + frames, id) != ids.begin() + frames)
            break;
        ids[std::size_t(frames++)] = id;
        end += length;
    }
    return end;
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

int FrameSplitter::frameEnd(const QByteArray& answer, int start, NameFinder& names) {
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
    return names.nearestFrom(start + FrameLayout::nameSize);
}
