#include "sorreadharness.h"

#include "sor/bytecursor.h"
#include "sor/sorimage.h"
#include "sor/sorreader.h"
#include "sor/sorwriter.h"

#include <QBuffer>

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

} // namespace

int sorReadHarness(const uint8_t* data, size_t size) {
    static std::vector<int32_t> samples(SorImage::maxDataPoints);
    static std::vector<uint32_t> storedTrace(SorImage::maxDataPoints);
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    int modeZeroResult = 0;
    for (uint8_t mode : {0, 2}) {
        auto image = std::make_unique<SorImage>();
        const int result = readSor(file, *image, samples.data(), storedTrace.data(), mode, nullptr);
        if (result < -2 || result > 1)
            std::abort();
        if (mode == 0)
            modeZeroResult = result;
        if (result == -2)
            continue;
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        if (!writeSor(written, *image, samples.data(), storedTrace.data(), 213))
            std::abort();
        checkWritten(written.data(), *image);
    }
    return modeZeroResult;
}
