#ifndef KESTRANE_PROTOCOLS_TAMREK_RESULTFIELDS_H
#define KESTRANE_PROTOCOLS_TAMREK_RESULTFIELDS_H

#include "protocols/tamrek/framereader.h"
#include "protocols/tamrek/tk_param.h"

#include <QByteArray>

// The leading words of result and kind 1 trace frames: read in frame order from one table,
// and shown from the same table one labelled line each.
class ResultFields {
public:
    static constexpr int headWords = 13;
    static constexpr int kind1HeadWords = headWords + 3;

    // Callers check that the words are present first.
    static void read(FrameReader& reader, TK_param::ResultHeadTyp& head);
    static void readKind1(FrameReader& reader, TK_param::ResultHeadKind1Typ& head);

    static QByteArray text(const TK_param::ResultHeadTyp& head);
    // Appends a word in decimal, as QByteArray::number writes it, without a temporary.
    static void appendWord(QByteArray& text, quint32 value);
};

#endif
