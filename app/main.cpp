// The program: the application object, its font and translation, and the main window.
#include "app/appsettings.h"
#include "app/languagechoice.h"
#include "mainwindow/qtmodule.h"
#include "mainwindow/windowfit.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QTextCodec>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Names the configuration folder of an installed copy, whatever link started it.
    QCoreApplication::setApplicationName("kestrane");
    QApplication::setFont(QFont("Arial", 9));
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());
    QTranslator translator;
    const QLocale locale;

    // Lives for the whole run, like the window that keeps its own.
    AppSettings settings;
    const LanguageChoice choice = chooseLanguage(settings.language(), locale.language());
    if (!choice.toStore.isEmpty())
        settings.setLanguage(choice.toStore);
    // A missing file leaves the translator empty and the texts in their source language.
    translator.load(choice.qmFile, QCoreApplication::applicationDirPath() + "/resource/language");
    QCoreApplication::installTranslator(&translator);
    // Beside ours: the file dialogs and the boxes' buttons speak the same language.
    QTranslator qtTranslator;
    if (loadQtTranslation(qtTranslator, choice))
        QCoreApplication::installTranslator(&qtTranslator);

    // Deletes itself when closed; the loop ends with it.
    auto* window = new QTmodule;
    showFitted(*window);
    return QApplication::exec();
}
