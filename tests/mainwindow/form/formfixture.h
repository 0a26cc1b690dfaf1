#pragma once

#include "tests/mainwindow/form/formhost.h"
#include "ui_qtmodule.h"

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

// Path of the compiled translation for "zh" or "en" in the build's language folder.
QString qmFile(const QString& language);

// Installs a translation for as long as it lives; an empty language installs none.
class ScopedTranslator {
public:
    explicit ScopedTranslator(const QString& language);
    ~ScopedTranslator();
    ScopedTranslator(const ScopedTranslator&) = delete;
    ScopedTranslator& operator=(const ScopedTranslator&) = delete;

    bool loaded() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};

// The form built on a heap FormHost, as the main window builds it on itself. Only setupUi runs
// under the warning trap: Qt's own start-up warnings are not the form's.
struct BuiltForm {
    explicit BuiltForm(const QString& hostName = QString());

    std::unique_ptr<FormHost> host;
    Ui_QTmodule ui;
    QStringList warnings;
};
