#ifndef KESTRANE_TESTS_MAINWINDOW_TESTSHARE_H
#define KESTRANE_TESTS_MAINWINDOW_TESTSHARE_H

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QTest>

// A long suite runs as several CTest entries side by side: with TEST_SHARE="k/n" only every n-th
// test function, from the k-th (counted from 0), runs and the others skip; without it all run.
// Counting the suite's own slots puts a new test function into a share by itself.
inline bool functionInShare(const QObject& suite) {
    const QStringList share = qEnvironmentVariable("TEST_SHARE").split('/');
    const int count = share.value(1).toInt();
    if (count < 2)
        return true;
    const int own = share.value(0).toInt();
    const QMetaObject* meta = suite.metaObject();
    int index = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            name.endsWith("_data") || name == "init" || name == "cleanup" ||
            name.endsWith("TestCase"))
            continue;
        if (name == QTest::currentTestFunction())
            return index % count == own;
        ++index;
    }
    return true;
}

// With TEST_LIST_SELECTED set a suite runs nothing: every function and row that the entry's
// share or slice would run skips with SelectedMark, and selectioncheck.cmake collects them.
constexpr const char* SelectedMark = "selected for this entry";
inline bool listingSelection() { return qEnvironmentVariableIsSet("TEST_LIST_SELECTED"); }

#endif
