#include "dialogs/dialog_selectmodule.h"

#include "app/appsettings.h"
#include "link/communicator.h"
#include "ui_dialog_selectmodule.h"

Dialog_SelectModule::Dialog_SelectModule(QWidget* parent, Communicator* comm)
    : QDialog(parent), comm(comm), ui(new Ui_Dialog_SelectModule) {
    ui->setupUi(this);
    const int family = comm->proto().family();
    if (family >= 0 && family < ui->comboBox_SM->count())
        ui->comboBox_SM->setCurrentIndex(family);
}

Dialog_SelectModule::~Dialog_SelectModule() { delete ui; }

// Stored at once, whether or not the dialog is accepted: the next start uses the pick.
void Dialog_SelectModule::on_comboBox_SM_activated(int index) {
    protocol& proto = comm->proto();
    proto.setPendingFamily(index);
    const int pending = proto.pendingFamily();
    AppSettings settings;
    settings.setActiveModule(pending >= 0 && pending <= 2 ? pending : 0);
}
