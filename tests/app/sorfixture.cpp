/*
 * Builds an SOR file in memory from two arithmetic patterns, so that a test can compute again each
 * value it expects to read back. The caller's trace arrays are filled first, then a record with
 * block ids and counts, and writeSor turns both into bytes.
 */
#include "sorfixture.h"

#include "sor/sorimage.h"
#include "sor/sorwriter.h"
#include "sor/tracestore.h"

#include <QBuffer>

#include <cstring>
#include <memory>

namespace {

// Never touches the slot's last byte, so an id of full length relies on that byte being zero
// already.
void setId(char* slot, const char* id) { std::strncpy(slot, id, SorImage::StringSize - 1); }

} // namespace

qint32 sampleAt(quint32 i) {
    // Levels the file holds unclamped (0 to 55 dB).
    return qint32(1000 + (i * 37) % 50000);
}

// Starts at 65536, above the largest sampleAt value (50999), so a mix-up of the two arrays shows.
quint32 storedAt(quint32 i) { return 0x10000u + i; }

QByteArray makeSorFile(TraceStore& source, quint32 points, quint32 extraSamples,
                       quint32 storedCount) {
    TraceResult* trace = source.trace();
    for (quint32 i = 0; i < points; ++i)
        trace->Samples[i] = sampleAt(i);
    for (quint32 i = 0; i < storedCount; ++i)
        trace->StoredTrace[i] = storedAt(i);
    auto image = std::make_unique<SorImage>();
    // The writer names each block after the id its record holds.
    setId(image->genParams.id, "GenParams");
    setId(image->supParams.id, "SupParams");
    setId(image->fxdParams.id, "FxdParams");
    setId(image->keyEvents.id, "KeyEvents");
    setId(image->lnkParams.id, "LnkParams");
    setId(image->dataPts.id, "DataPts");
    setId(image->user.id, "UserName");
    setId(image->cksum.id, "Cksum");
    image->fxdParams.pulseWidthCount = 1;
    image->dataPts.scaleFactorCount = 1;
    image->fxdParams.dataPointCount = points;
    image->dataPts.dataPointCount = points;
    image->dataPts.scaleFactor = 1000;
    image->user.ExtraSamples = extraSamples;
    image->user.StoredTraceCount = storedCount;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // An empty array tells the caller that writing failed.
    if (!writeSor(buffer, *image, trace->Samples, trace->StoredTrace, 213))
        return QByteArray();
    return buffer.data();
}
