#ifndef KESTRANE_TESTS_SOR_SORBUILDER_H
#define KESTRANE_TESTS_SOR_SORBUILDER_H

#include <QByteArray>
#include <QVector>
#include <cstdint>

// Knobs of the builder's own block; the defaults make a well-formed block.
struct SorUserFields {
    uint16_t events = 2;
    uint32_t listCount = 3;
    int64_t listValues = -1; // values present per list; -1: listCount
    uint32_t ghosts = 1;
    uint32_t extraSamples = 0;
    uint32_t storedTrace = 4;
    int64_t storedValues = -1; // values present; -1: storedTrace
    QByteArray filter = "NULL";
    uint16_t displayEvents = 1;
    uint16_t subEvents = 1;
    QByteArray label = "1";
    QByteArray text = "note";
    uint8_t recordFlag = 1;
};

// Emits raw SOR bytes from explicit field lists, independent of the program's writer, so
// reader tests can build files the writer would never make.
class SorBuilder {
public:
    SorBuilder& str(const QByteArray& text);   // with its terminator
    SorBuilder& chars(const QByteArray& text); // as given, no terminator
    SorBuilder& u8(uint8_t value);
    SorBuilder& u16(uint16_t value);
    SorBuilder& u32(uint32_t value);
    SorBuilder& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
    SorBuilder& f64(double value);
    SorBuilder& raw(const QByteArray& bytes);
    QByteArray bytes() const { return data; }
    int size() const { return data.size(); }

    struct Block {
        QByteArray name;
        QByteArray bytes;
        int64_t mapSize = -1; // the size the Map gives; -1 for the real size
    };
    // A Map listing the blocks in the given order, then the blocks.
    static QByteArray file(uint16_t revision, const QVector<Block>& blocks);

    // Blocks with the fields tests look at; everything else plain.
    static QByteArray genParams(uint16_t wavelength, const QByteArray& cableId = "cable");
    static QByteArray supParams();
    static QByteArray fxdParams(uint32_t points, int pulseWidths = 1);
    static QByteArray keyEvents(int count);
    static QByteArray lnkParams();
    // headerPoints per scale factor; values follow all scale-factor headers.
    static QByteArray dataPts(const QVector<uint16_t>& values, int scaleFactors = 1,
                              int64_t headerPoints = -1);
    static QByteArray cksum(uint16_t value) { return SorBuilder().str("Cksum").u16(value).bytes(); }

    // The own block of revision 213 with every field, and the knobs the malformed cases turn.
    static QByteArray userBlock(const SorUserFields& fields);

    // A complete revision-213 file in the written order with n points of value 1000 + i.
    static QVector<Block> standardBlocks(uint32_t points,
                                         const SorUserFields& user = SorUserFields());

private:
    QByteArray data;
};

#endif
