#ifndef KESTRANE_TESTS_DIALOGS_WARNINGBOXCATCHER_H
#define KESTRANE_TESTS_DIALOGS_WARNINGBOXCATCHER_H

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QVector>

// Reads and answers every message box that turns modal while it lives, so that a dialog's
// warning cannot block a test. It answers with Ok, or rejects a box that has no Ok button.
class WarningBoxCatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    WarningBoxCatcher() {
        connect(&poll, &QTimer::timeout, this, &WarningBoxCatcher::answer);
        poll.start(5);
    }

    const QVector<Box>& boxes() const { return seen; }

private:
    void answer() {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->text(), box->standardButtons()});
        if (QAbstractButton* const ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer poll;
    QVector<Box> seen;
};

#endif
