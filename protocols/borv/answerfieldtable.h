#ifndef KESTRANE_PROTOCOLS_BORV_ANSWERFIELDTABLE_H
#define KESTRANE_PROTOCOLS_BORV_ANSWERFIELDTABLE_H

#include "protocols/borv/commandwords.h"
#include "protocols/borv/fieldslot.h"
#include "protocols/borv/param.h"

#include <array>
#include <vector>

// For each command index, the fields of its query answer in order, bound to the records they
// fill. Words whose answers are not a plain run of fields (GETFILE, MINF, DAT, RDMV, INI, RST)
// have no row; MINF has its two field sets apart.
class AnswerFieldTable {
public:
    explicit AnswerFieldTable(param::CmdRecordsTyp& records);
    AnswerFieldTable(const AnswerFieldTable&) = delete;
    AnswerFieldTable& operator=(const AnswerFieldTable&) = delete;

    // Empty for a word without a plain field row.
    const std::vector<FieldSlot>& fields(quint32 index) const;
    const std::vector<FieldSlot>& minfFirstSet() const { return m_minfFirst; }
    const std::vector<FieldSlot>& minfSecondSet() const { return m_minfSecond; }

private:
    std::array<std::vector<FieldSlot>, CommandWords::USBMODE + 1> m_words;
    std::vector<FieldSlot> m_minfFirst;
    std::vector<FieldSlot> m_minfSecond;
};

#endif
