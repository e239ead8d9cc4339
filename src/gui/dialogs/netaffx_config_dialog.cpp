/*
 * The "NetAffx Configuration" dialog. It starts from the installation's download folder and
 * account name, and keeps the NetAffx source setting for the check on OK. "Next >" runs the folder
 * check and then the account-transport check. The first refusal is shown as a message and keeps
 * the dialog open. Callers read the folder and identifier, then take the password once.
 */
#include "dialogs/netaffx_config_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "annotation/annotation_source_choice.h"
#include "commands/folder_pickers.h"
#include "dialogs/dialog_layout.h"
#include "install/installation.h"
#include "platform.h"

namespace korvan::gui {

namespace {
QString Text(const std::string& text) { return QString::fromLocal8Bit(text); }
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }
}  // namespace

// sourceSetting_ is copied here so accept can check the password against it later.
CNetAffxConfigDlg::CNetAffxConfigDlg(Platform& platform, const Installation& installation,
                                     QWidget* parent)
    : QDialog(parent),
      platform_(platform),
      sourceSetting_(installation.netAffxSource),
      folder_(new QLineEdit(Text(installation.netAffxDownloadFolder), this)),
      identifier_(new QLineEdit(this)),
      password_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("NetAffx Configuration"));
  setMinimumWidth(480);
  ShowPathStart(folder_);
  // The stored user name wins; netAffxId is used only when the user name is empty.
  identifier_->setText(Text(installation.netAffxUserName.empty() ? installation.netAffxId
                                                                 : installation.netAffxUserName));
  password_->setEchoMode(QLineEdit::Password);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Download To:"), this), 0, 0);
  grid->addWidget(folder_, 0, 1);
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  // Caps the "..." browse button at 32 pixels wide.
  browse->setMaximumWidth(32);
  connect(browse, &QPushButton::clicked, this, [this] {
    folder_->setText(Text(BrowseForFolder(platform_, Bytes(folder_->text()),
                                          "Choose the Download Directory")));
    ShowPathStart(folder_);
  });
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("NetAffx user name:"), this), 1, 0);
  grid->addWidget(identifier_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("NetAffx password:"), this), 2, 0);
  grid->addWidget(password_, 2, 1, 1, 2);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Next >"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNetAffxConfigDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 3, 0, 1, 3);
  // The password is never prefilled, so focus starts there.
  password_->setFocus();
}

std::string CNetAffxConfigDlg::downloadFolder() const { return Bytes(folder_->text()); }
std::string CNetAffxConfigDlg::identifier() const { return Bytes(identifier_->text()); }

std::string CNetAffxConfigDlg::takePassword() {
  // The password is converted with toStdString, not Bytes like the other fields. The box is then
  // cleared, so a second call returns an empty string.
  std::string password = password_->text().toStdString();
  password_->clear();
  return password;
}

void CNetAffxConfigDlg::accept() {
  // A refusal focuses the folder box and stops. The password is not checked until the folder
  // passes.
  if (auto refused = CheckDownloadFolder(downloadFolder())) {
    platform_.message(*refused);
    folder_->setFocus();
    return;
  }
  // This check gets the password typed but not the identifier.
  if (auto refused = CheckAccountTransport(sourceSetting_, password_->text().toStdString())) {
    platform_.message(*refused);
    return;
  }
  QDialog::accept();
}

}  // namespace korvan::gui
