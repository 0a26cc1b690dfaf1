/*
 * Walks the line with one position that steps past each comma, so "a,,b" gives "a", an empty field
 * and "b".
 */
#include "protocols/borv/fieldcursor.h"

FieldCursor::FieldCursor(const QByteArray& line) : m_line(line) {}

bool FieldCursor::take(QByteArray& field) {
    const int size = m_line.size();
    if (m_position >= size)
        return false;
    const int comma = m_line.indexOf(',', m_position);
    const int end = comma < 0 ? size : comma;
    field = m_line.mid(m_position, end - m_position);
    m_position = comma < 0 ? size : comma + 1;
    return true;
}
