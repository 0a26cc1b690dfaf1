#include "sorreadharness.h"

#include "sor/bytecursor.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"

#include <QBuffer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void checkWritten(const QByteArray& file, const SorImage& image) {
    ByteCursor in(file, 0, file.size());
    char name[SorImage::StringSize];
    in.string(name, SorImage::StringSize);
    in.u16();
    int64_t total = in.u32();
    const uint16_t blocks = in.u16();
    for (int i = 0; i + 1 < blocks; ++i) {
        in.string(name, SorImage::StringSize);
        in.u16();
        const uint32_t size = in.u32();
        total += size;
        if (i == SorImage::UserSlot && size != userBlockSize(image.user, 213))
            std::abort();
    }
    if (total != file.size())
        std::abort();
}

// A data point count beyond the file reads as zeros up to 262144 points; the reader pads them
// at once, but the write below would convert and write each: such an input costs tens of
// ordinary ones and tests nothing the unit tests do not. Judged from the DataPts header found
// by its id; a mutated id or Map only lets the input through to the check after the read.
bool pointsPastTheEnd(const QByteArray& file) {
    static const QByteArray id("DataPts", 8);
    const int at = file.lastIndexOf(id);
    if (at < 0)
        return false;
    ByteCursor in(file, at + id.size(), file.size());
    in.u32();
    in.u16();
    const uint32_t count = std::min(in.u32(), SorImage::maxDataPoints);
    in.u16();
    return uint64_t(count) * 2 > uint64_t(in.remaining());
}

} // namespace

int sorReadHarness(const uint8_t* data, size_t size) {
    // One record and one set of arrays for every input, as the program keeps them: readSor
    // clears the record itself, and a fresh multi-megabyte set per input would cost more than
    // the read.
    static const auto image = std::make_unique<SorImage>();
    static std::vector<int32_t> samples(SorImage::maxDataPoints);
    static std::vector<uint32_t> storedTrace(SorImage::maxDataPoints);
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));

    if (pointsPastTheEnd(file))
        return sorReadPastTheFile;
    // Mode 2 stops inside the own block; only its read is new, so only it is read.
    const int partial = readSor(file, *image, samples.data(), storedTrace.data(), 2, nullptr);
    if (partial != -2 && partial != 0)
        std::abort();

    const int result = readSor(file, *image, samples.data(), storedTrace.data(), 0, nullptr);
    if (result < -2 || result > 1)
        std::abort();
    if (result == -2)
        return result;
    if (quint64(image->dataPts.dataPointCount) * 2 > size)
        return sorReadPastTheFile;
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    if (!writeSor(written, *image, samples.data(), storedTrace.data(), 213))
        std::abort();
    checkWritten(written.data(), *image);
    return result;
}
