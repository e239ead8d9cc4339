#pragma once
// "NetAffx Configuration": the download folder and the NetAffx account. The
// identifier starts as the installation's; the password is typed each time,
// shown as dots, and handed on only to the annotation source.

#include <QDialog>
#include <string>

class QLineEdit;

namespace korvan {
class Platform;
struct Installation;
}  // namespace korvan

namespace korvan::gui {

class CNetAffxConfigDlg : public QDialog {
  Q_OBJECT

 public:
  CNetAffxConfigDlg(Platform& platform, const Installation& installation, QWidget* parent = nullptr);

  std::string downloadFolder() const;
  std::string identifier() const;
  // The password typed, once: the box is emptied as it is read.
  std::string takePassword();

  QLineEdit* folderEdit() const { return folder_; }
  QLineEdit* identifierEdit() const { return identifier_; }
  QLineEdit* passwordEdit() const { return password_; }

  // "Next >": refuses an empty download folder and a password that would
  // cross the network unencrypted.
  void accept() override;

 private:
  Platform& platform_;
  std::string sourceSetting_;
  QLineEdit* folder_;
  QLineEdit* identifier_;
  QLineEdit* password_;
};

}  // namespace korvan::gui
