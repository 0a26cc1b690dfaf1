// Menu actions, the dialogs made on demand and the measuring-parameter button.
#include "mainwindow/qtmodule.h"

#include "app/appsettings.h"
#include "dialogs/about.h"
#include "dialogs/dialog_aboutborv.h"
#include "dialogs/dialog_aboutmodule.h"
#include "dialogs/dialog_borv_measureparamset.h"
#include "dialogs/dialog_check.h"
#include "dialogs/dialog_connect.h"
#include "dialogs/dialog_help.h"
#include "dialogs/ip_config.h"
#include "dialogs/measureparamsset.h"
#include "link/communicator.h"
#include "operations/modulecontrol.h"
#include "ui_qtmodule.h"

namespace {

// Help, about, network and module information: parented to the window, gone when closed.
void runOnDemand(QDialog* dialog) {
    // Deletes itself once closed, so the dialog must come from new, and a caller must not touch
    // its pointer after this function returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

} // namespace

void QTmodule::openConnectDialog(bool) {
    // This dialog is kept between openings, so its history is loaded again each time; exec()
    // blocks until the dialog closes, so a load placed after it would come too late to be seen.
    dialogConnect->loadHistory();
    dialogConnect->exec();
}

void QTmodule::openIpConfig(bool) {
    auto* dialog = new IP_Config(this);
    // Connected before the dialog runs: runOnDemand returns only after closing, when no setting
    // could be delivered any more and the pointer may already dangle.
    connect(dialog, &IP_Config::sendParams, this, &QTmodule::applyIpConfig);
    runOnDemand(dialog);
}

void QTmodule::openHelpDialog(bool) { runOnDemand(new Dialog_Help(this)); }

void QTmodule::openAboutDialog(bool) { runOnDemand(new About(this)); }

void QTmodule::showModuleInfo(bool) {
    const ModuleControl& control = *moduleControl;
    // The values go in by position, so their order must match the fields of TK_ModuleInfoTyp; two
    // swapped strings of the same type would still compile.
    const TK_ModuleInfoTyp tamrekInfo{control.serialNumber(), control.softwareVersion(),
                                      control.ipAddress(),    control.netmask(),
                                      control.gateway(),      control.vlanId()};

    // The BORV details have two sources: this record of the protocol and the values ModuleControl
    // holds. Both structures are filled whatever the family, and the branch at the end uses at
    // most one of them.
    const param::MINF_Typ& minf = comm->proto().borv().checkRecords.minf;
    param::ModuleInfoTyp borvInfo;
    borvInfo.code = minf.code;
    borvInfo.makerName = control.makerName();
    borvInfo.moduleName = control.moduleName();
    borvInfo.comment = control.comment();
    borvInfo.serialNumber = control.serialNumber();
    borvInfo.macAddress = control.macAddress();
    borvInfo.softwareVersion = control.softwareVersion();
    borvInfo.manufacturer = minf.manufacturer;
    borvInfo.moduleType = minf.moduleType;
    borvInfo.hardwareVer = minf.hardwareVer;
    borvInfo.FPGAver = minf.FPGAver;
    borvInfo.softwareVer = minf.softwareVer;
    borvInfo.production = minf.production;
    borvInfo.calibrationDate = minf.calibrationDate;
    borvInfo.seriesNum = minf.seriesNum;
    borvInfo.upgradeModuleVer = minf.upgradeModuleVer;
    borvInfo.mcuVer = minf.mcuVer;
    borvInfo.ip = control.ipAddress();
    borvInfo.netmask = control.netmask();
    borvInfo.gateway = control.gateway();
    borvInfo.port = control.port();

    if (family() == Family::Borv)
        runOnDemand(new Dialog_AboutBORV(this, borvInfo));
    else if (which::isTamrek(family()))
        runOnDemand(new Dialog_AboutModule(this, tamrekInfo, 1));
}

// Runs without runOnDemand because dialogCheck is a member used again at the next opening;
// delete-on-close would leave it dangling.
void QTmodule::openUsbModeDialog(bool) { dialogCheck->exec(); }

void QTmodule::toggleCommandPanel(bool) {
    QDockWidget* borvDock = ui->dockWidget_BORV_Ctrl;
    QDockWidget* tamrekDock = ui->dockWidget_TAMREK_Ctrl;
    if (family() == Family::Borv) {
        // At most one family's panel stays open: the own dock flips, the other is hidden. With
        // BORV connected and its dock open, show is false and both end up hidden.
        const bool show = !borvDock->isVisible();
        borvDock->setVisible(show);
        tamrekDock->hide();
    } else if (which::isTamrek(family())) {
        borvDock->hide();
        tamrekDock->setVisible(!tamrekDock->isVisible());
    }
}

void QTmodule::setLanguageChinese(bool checked) {
    ui->actionChinese->setChecked(true);
    // The chosen entry is disabled so that a second click cannot uncheck it and leave no language
    // marked.
    ui->actionChinese->setEnabled(false);
    ui->actionEnglish->setChecked(false);
    ui->actionEnglish->setEnabled(true);
    // A call with false still moves the menu marks to Chinese but leaves the stored language as it
    // was.
    if (checked)
        appSettings->setLanguage("zh");
}

void QTmodule::setLanguageEnglish(bool checked) {
    ui->actionEnglish->setChecked(true);
    ui->actionEnglish->setEnabled(false);
    ui->actionChinese->setChecked(false);
    ui->actionChinese->setEnabled(true);
    // As for Chinese, the setting is written only when the entry was switched on.
    if (checked)
        appSettings->setLanguage("en");
}

void QTmodule::on_pushButton_MeaSettings_clicked() {
    if (family() == Family::Borv)
        dialogBorvParams->exec();
    else if (which::isTamrek(family())) {
        // Must precede exec(), which blocks: the list has to be current when the dialog appears.
        measureParamsSet->refillWavelengths();
        measureParamsSet->exec();
    }
}
