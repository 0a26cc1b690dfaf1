/*
 * Builds the form on a heap host while collecting the warnings raised inside setupUi, and installs
 * a language's translator that is removed again on destruction.
 */
#include "tests/mainwindow/form/formfixture.h"

#include "tests/mainwindow/form/warningtrap.h"

#include <QCoreApplication>

QString qmFile(const QString& language) {
    return QStringLiteral(KESTRANE_QM_DIR "/language_%1.qm").arg(language);
}

ScopedTranslator::ScopedTranslator(const QString& language) {
    if (!language.isEmpty() && m_translator.load(qmFile(language)))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

ScopedTranslator::~ScopedTranslator() {
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

BuiltForm::BuiltForm(const QString& hostName) : host(std::make_unique<FormHost>()) {
    // Set before setupUi, which names the host itself only if its name is still empty.
    host->setObjectName(hostName);
    const WarningTrap trap;
    ui.setupUi(host.get());
    warnings = trap.messages();
}
