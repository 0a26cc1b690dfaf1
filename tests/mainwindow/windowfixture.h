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
    QTemporaryDir dir;
    QPointer<QTmodule> window;
};

#endif
