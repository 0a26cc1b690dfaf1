#include "dialogs/customipedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExp>
#include <QRegExpValidator>

namespace {

// One octet: one or two digits, or three from 100 to 255.
const char* const OctetPattern = "(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,2})";

constexpr int MaxOctet = 255;
constexpr int FieldSpacing = 10;
constexpr int DotSize = 2;
constexpr int DotLift = 2;
constexpr int DotInset = 3;

int octetValue(const QLineEdit* field) { return field->text().toInt(); }

} // namespace

CustomIpEdit::CustomIpEdit(QWidget* parent) : QLineEdit(parent) {
    auto* const layout = new QHBoxLayout(this);
    layout->setSpacing(FieldSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    const QRegExp octet(QString::fromLatin1(OctetPattern), Qt::CaseSensitive, QRegExp::RegExp);
    for (QLineEdit*& field : fields) {
        field = new QLineEdit(this);
        field->setFrame(false);
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        field->installEventFilter(this);
        field->setValidator(new QRegExpValidator(octet, this));
        layout->addWidget(field);
    }
    setReadOnly(true);
}

QString CustomIpEdit::toIpString() const {
    QStringList parts;
    for (const QLineEdit* field : fields)
        parts << field->text();
    return parts.join(QLatin1Char('.'));
}

QString CustomIpEdit::completeAddress() const {
    QStringList parts;
    for (const QLineEdit* field : fields) {
        bool ok = false;
        const uint octet = field->text().toUInt(&ok, 10);
        if (!ok || octet > 255)
            return QString();
        parts << QString::number(octet);
    }
    return parts.join(QLatin1Char('.'));
}

int CustomIpEdit::fieldIndex(QObject* object) const {
    for (int i = 0; i < int(fields.size()); ++i)
        if (fields[i] == object)
            return i;
    return -1;
}

// Only moves the focus (and fills in a zero); the key itself still reaches the field it was
// typed into, which is why this never consumes the event.
bool CustomIpEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int index = fieldIndex(watched);
        if (index >= 0)
            handleKey(index, static_cast<QKeyEvent*>(event)->key());
    }
    return false;
}

void CustomIpEdit::handleKey(int index, int key) {
    QLineEdit* const field = fields[index];
    const QString text = field->text();
    const int cursor = field->cursorPosition();

    if (key == Qt::Key_Backspace) {
        if (text.isEmpty() || cursor == 0)
            focusField(index - 1, -1);
    } else if (key == Qt::Key_Left) {
        if (cursor == 0)
            focusField(index - 1, -1);
    } else if (key == Qt::Key_Right) {
        if (cursor == text.size())
            focusField(index + 1, 0);
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !field->hasSelectedText()) {
        const int value = octetValue(field);
        if (text.size() == 3 || value * 10 > MaxOctet) {
            // The digit still goes to this field, which refuses it; the user types it again.
            if (index + 1 < int(fields.size())) {
                fields[index + 1]->setFocus(Qt::OtherFocusReason);
                fields[index + 1]->selectAll();
            }
        } else if (key == Qt::Key_0 && text.size() == 2 && value >= 1 && value <= 25) {
            // The zero goes in here, past the validator (025 at the start of 25); the key
            // then reaches the full field and is refused.
            field->setText(QString(text).insert(cursor, QLatin1Char('0')));
        }
    }
}

// cursor -1 places the cursor at the end of the text.
void CustomIpEdit::focusField(int index, int cursor) {
    if (index < 0 || index >= int(fields.size()))
        return;
    QLineEdit* const field = fields[index];
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(cursor < 0 ? field->text().size() : cursor);
}

void CustomIpEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    const int y = height() / 2 - DotLift;
    // One dot in the gap after each of the first three fields.
    int x = DotInset - FieldSpacing;
    for (int i = 0; i < int(fields.size()) - 1; ++i) {
        x += FieldSpacing + fields[i]->width();
        painter.drawEllipse(x, y, DotSize, DotSize);
    }
}
