#ifndef KESTRANE_TESTS_MAINWINDOW_WINDOWFIXTURE_H
#define KESTRANE_TESTS_MAINWINDOW_WINDOWFIXTURE_H

#include "app/platform/appseams.h"
#include "mainwindow/qtmodule.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// A refused move of the session is a road the program took that its tables do not list: while a
// window lives, every one fails the running test at the message. The previous handler still
// prints it.
// Windows that live side by side share one trap.
class RefusedMoveTrap {
public:
    RefusedMoveTrap() {
        if (users()++ == 0)
            previous() = qInstallMessageHandler(&RefusedMoveTrap::take);
    }
    ~RefusedMoveTrap() {
        if (--users() == 0)
            qInstallMessageHandler(previous());
    }
    RefusedMoveTrap(const RefusedMoveTrap&) = delete;
    RefusedMoveTrap& operator=(const RefusedMoveTrap&) = delete;

private:
    static int& users() {
        static int count = 0;
        return count;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (previous())
            previous()(type, context, text);
        if (type == QtWarningMsg && text.startsWith(QLatin1String("session: ")) &&
            text.contains(QLatin1String("move refused")))
            QTest::qVerify(false, qPrintable(text), "a refused move of the session",
                           context.file ? context.file : __FILE__, context.line);
    }
};

// The real main window in a temporary program folder whose soft.ini names the family and the
// language. The window is made on the heap, as the program makes it, and deleted at the end.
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
    }
    ~WindowFixture() {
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

private:
    RefusedMoveTrap refusedMoves;
    QTemporaryDir dir;
    QPointer<QTmodule> window;
};

#endif
