/*
 * Fills the backscatter defaults from the shared wave table, fixes the record sizes at compile
 * time and stores network texts by checking all three before writing any.
 */
#include "protocols/tamrek/tk_param.h"

#include <cstring>

// The long record inherits these 12 words, so a field added here fails both checks.
static_assert(sizeof(TK_param::StartMeasureTyp) == 12 * 4, "the short start record is 12 words");
static_assert(sizeof(TK_param::StartMeasureLongTyp) == 16 * 4, "the long start record is 16 words");
static_assert(sizeof(TK_param::MeasureParamsTyp) == 8 * 4, "the parameter record is 8 words");

TK_param::TK_param() {
    for (std::size_t i = 0; i < MeasureChoices::waveCount; ++i)
        backscatterDefaults[i] = MeasureChoices::waves[i].backscatter;
}

TK_param::~TK_param() = default;

bool TK_param::SetIpTyp::setTexts(const QString& addressText, const QString& netmaskText,
                                  const QString& gatewayText) {
    const QByteArray texts[] = {addressText.toLatin1(), netmaskText.toLatin1(),
                                gatewayText.toLatin1()};
    for (const QByteArray& text : texts) {
        // A 16-byte text would leave no room for its NUL.
        if (text.size() >= fieldSize)
            return false;
    }
    char* const fields[] = {ip, netmask, gateway};
    for (int i = 0; i < 3; ++i) {
        // Clearing first means an 8-byte text over a 13-byte one keeps no old tail.
        std::memset(fields[i], 0, fieldSize);
        std::memcpy(fields[i], texts[i].constData(), size_t(texts[i].size()));
    }
    return true;
}
