#pragma once
// The two pages of the dataset wizard: the BPMAP libraries in their order,
// then the samples with one CEL array per library.

#include <QWizardPage>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace korvan {
class PendingAffyDataset;
}

namespace korvan::gui {

class CNewAffyTilingExpDlg;

class CNewAffyTilingExpLibPage : public QWizardPage {
  Q_OBJECT

 public:
  explicit CNewAffyTilingExpLibPage(CNewAffyTilingExpDlg& sheet);

  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* folderEdit() const { return folder_; }
  QPushButton* browseButton() const { return browse_; }
  QListWidget* availableList() const { return available_; }
  QListWidget* usedList() const { return used_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* moveUpButton() const { return moveUp_; }
  QPushButton* moveDownButton() const { return moveDown_; }

  // Next keeps the name and moves on without a check.
  bool validatePage() override;

 private:
  PendingAffyDataset& dataset();
  void chooseFolder();
  void addLibraries();
  void removeLibraries();
  void moveUp();
  void moveDown();
  // Shows the lists again with the given selections.
  void showLists(const std::vector<std::string>& availableSelected,
                 const std::vector<int>& usedSelected);
  void updateEnabling();

  CNewAffyTilingExpDlg& sheet_;
  std::vector<std::string> availableFiles_;  // sorted
  QLineEdit* name_;
  QLineEdit* folder_;
  QPushButton* browse_;
  QListWidget* available_;
  QListWidget* used_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* moveUp_;
  QPushButton* moveDown_;
};

class CNewAffyTilingExpCelPage : public QWizardPage {
  Q_OBJECT

 public:
  explicit CNewAffyTilingExpCelPage(CNewAffyTilingExpDlg& sheet);

  QLineEdit* folderEdit() const { return folder_; }
  QPushButton* browseButton() const { return browse_; }
  QListWidget* availableList() const { return available_; }
  QPushButton* createSampleButton() const { return createSample_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* moveUpButton() const { return moveUp_; }
  QPushButton* moveDownButton() const { return moveDown_; }
  QLineEdit* sampleIdEdit() const { return sampleId_; }
  QLineEdit* groupIdEdit() const { return groupId_; }
  QTreeWidget* arraysList() const { return arrays_; }
  QTreeWidget* projectList() const { return project_; }
  QPushButton* upButton() const { return up_; }
  QPushButton* downButton() const { return down_; }
  QPushButton* deleteButton() const { return delete_; }
  int currentSample() const { return current_; }

  void initializePage() override;
  // Finish first ends the group id edit; text that is no group id stops it.
  bool validatePage() override;
  // Back keeps everything as it is, the group id edit ended.
  void cleanupPage() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PendingAffyDataset& dataset();
  void chooseFolder();
  void createSample();
  void addArrays();
  void removeArrays();
  void moveUp();
  void moveDown();
  void moveSample(int step);
  void deleteSample();
  void aliasEdited(const QString& text);
  void groupEdited(const QString& text);
  // Leaving the group id box: text that is no whole number is refused with
  // a message; either way the box shows the sample's group again. False
  // when refused.
  bool commitGroupId();
  void projectSelectionChanged();

  void showAvailable(const std::vector<std::string>& selected);
  void showProjectRows();
  void setCurrent(int sample);
  // The current sample's alias, group and arrays, with these rows selected.
  void showCurrentSample(const std::vector<int>& selectedRows = {});
  void takeReturnedArrays();
  void updateEnabling();

  CNewAffyTilingExpDlg& sheet_;
  std::vector<std::string> availableFiles_;  // sorted
  int current_ = -1;
  bool showing_ = false;  // selection changes made by the page itself
  QLineEdit* folder_;
  QPushButton* browse_;
  QListWidget* available_;
  QPushButton* createSample_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* moveUp_;
  QPushButton* moveDown_;
  QLineEdit* sampleId_;
  QLineEdit* groupId_;
  QTreeWidget* arrays_;
  QTreeWidget* project_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* delete_;
};

}  // namespace korvan::gui
