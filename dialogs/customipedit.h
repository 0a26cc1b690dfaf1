#ifndef KESTRANE_DIALOGS_CUSTOMIPEDIT_H
#define KESTRANE_DIALOGS_CUSTOMIPEDIT_H

#include <QLineEdit>

#include <array>

// An IPv4 address typed into four octet fields with dots painted between them. The line edit
// itself is read-only and only draws the frame and background.
class CustomIpEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CustomIpEdit(QWidget* parent = nullptr);

    // The four field texts joined with "." as they are; nothing is checked.
    QString toIpString() const;
    // The address with leading zeros removed, or empty while an octet is missing or above 255.
    QString completeAddress() const;
    // 0 to 3 for the octet fields, -1 for anything else.
    int fieldIndex(QObject* object) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void handleKey(int index, int key);
    void focusField(int index, int cursor);

    std::array<QLineEdit*, 4> fields{};
};

#endif
