#ifndef KESTRANE_PROTOCOLS_BORV_FIELDCURSOR_H
#define KESTRANE_PROTOCOLS_BORV_FIELDCURSOR_H

#include <QByteArray>

// Takes the comma-separated fields of one answer line, front to back. The line ends at the first
// CR LF, so an answer glued to the next one within the idle gap cannot feed this one's fields.
class FieldCursor {
public:
    explicit FieldCursor(const QByteArray& line);

    // False when no field is left: the line is used up, or it ended in a ",".
    bool take(QByteArray& field);

private:
    QByteArray m_line;
    int m_position = 0;
};

#endif
