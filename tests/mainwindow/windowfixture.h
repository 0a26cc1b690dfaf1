#ifndef KESTRANE_TESTS_MAINWINDOW_WINDOWFIXTURE_H
#define KESTRANE_TESTS_MAINWINDOW_WINDOWFIXTURE_H

#include "app/platform/appseams.h"
#include "mainwindow/qtmodule.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// The real main window in a temporary program folder whose soft.ini names the family and the
// language. The window is made on the heap, as the program makes it, and deleted at the end.
// A move its session refused is a road the window took that its tables do not list: the
// fixture fails the running test for it when the window ends, read from the count the window
// keeps where it makes its moves, so no message handler, logging rule or pending expected
// failure can swallow it.
class WindowFixture {
public:
    explicit WindowFixture(int family, const QString& language = "en") {
        AppSeams::setAppDir(dir.path());
        AppSeams::setDataBase(dir.path());
        static const char* const names[] = {"BORV", "TAMREK", "TAMREKC"};
        QFile ini(dir.path() + "/soft.ini");
        if (ini.open(QIODevice::WriteOnly)) {
            ini.write(QString("[Module]\nActiveModule=%1\n[Lan]\nLanguage=%2\n")
                          .arg(names[family], language)
                          .toUtf8());
        }
        ini.close();
        window = new QTmodule;
        window->installEventFilter(&endWatch);
    }
    ~WindowFixture() {
        failOnRefusals();
        delete window.data();
        AppSeams::reset();
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    QTmodule* operator->() const { return window.data(); }
    QTmodule* get() const { return window.data(); }
    template <typename T> T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return child<QAction>(name); }
    int consoleAnswers() const {
        return child<QTextBrowser>("textBrowserCMD")->toPlainText().count("Rx:");
    }
    QString path() const { return dir.path(); }

    // The moves the window's session refused since the last call, in words; empty when none.
    QString takeRefusals() {
        if (!window)
            return QString();
        const int fresh = window->refusedMoves() - refusalsTaken;
        if (fresh <= 0)
            return QString();
        refusalsTaken = window->refusedMoves();
        return QString("the session refused %1 move(s); its first refusal: %2")
            .arg(fresh)
            .arg(window->sessionAccount().firstRefusal());
    }

    // Fails the running test for every refusal not taken yet.
    void failOnRefusals() {
        const QByteArray note = takeRefusals().toLocal8Bit();
        if (note.isEmpty())
            return;
        if (!QTest::currentTestFunction()) {
            qCritical("%s", note.constData());
            return;
        }
        QTest::qVerify(false, "no refused move", note.constData(), __FILE__, __LINE__);
        // An expected failure still pending took that one as its own; this one counts.
        if (!QTest::currentTestFailed())
            QTest::qVerify(false, "no refused move", note.constData(), __FILE__, __LINE__);
    }

private:
    // The window deletes itself when it is closed; its account is read before it goes.
    class EndWatch : public QObject {
    public:
        explicit EndWatch(WindowFixture& fixture) : fixture(fixture) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::DeferredDelete)
                fixture.failOnRefusals();
            return false;
        }

    private:
        WindowFixture& fixture;
    };

    QTemporaryDir dir;
    QPointer<QTmodule> window;
    int refusalsTaken = 0;
    EndWatch endWatch{*this};
};

#endif
