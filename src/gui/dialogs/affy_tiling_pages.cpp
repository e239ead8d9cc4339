/*
 * Two wizard pages fill the pending dataset the sheet owns. The first picks BPMAP libraries from a
 * folder and orders them; the second puts CEL files into samples whose slots line up with the
 * libraries row by row, each sample with an id and a group id. Each page holds availableFiles_,
 * the files of its chosen folder not yet in use. Every edit goes to the dataset first; showLists,
 * showAvailable and showCurrentSample then rebuild the widgets and restore the selection by name
 * or row. On page 2, current_ is the index of the sample on show (-1 for none), and showing_ marks
 * redraws.
 */
#include "dialogs/affy_tiling_pages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "commands/folder_pickers.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/new_affy_tiling_exp_dialog.h"
#include "platform.h"
#include "text/text.h"
#include "tiling/array_files.h"
#include "tiling/dataset_finish.h"
#include "tiling/pending_dataset.h"
#include "tiling/selected_moves.h"

namespace korvan::gui {

namespace {

// Names pass between Qt and the dataset in the local 8-bit encoding, both ways.
QString Text(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }
std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

// Rows come out in ascending order, scanned top to bottom. The callers that erase walk them
// backwards, which depends on that order.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

std::vector<int> SelectedRows(const QTreeWidget* list) {
  std::vector<int> rows;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    if (list->topLevelItem(row)->isSelected()) rows.push_back(row);
  }
  return rows;
}

// Names survive a rebuild that shifts rows, so they are used to select the same files again.
std::vector<std::string> SelectedNames(const QListWidget* list) {
  std::vector<std::string> names;
  for (const int row : SelectedRows(list)) names.push_back(Bytes(list->item(row)->text()));
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool Contains(const std::vector<int>& rows, int row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

void ShowNames(QListWidget* list, const std::vector<std::string>& names,
               const std::vector<std::string>& selected) {
  // The list is rebuilt from scratch; a row is selected when its name appears in SELECTED.
  list->clear();
  for (const auto& name : names) {
    auto* item = new QListWidgetItem(Text(name), list);
    item->setSelected(Contains(selected, name));
  }
}

QListWidget* MultiSelectList() {
  auto* list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

// With no root decoration, the top-level rows sit flush, with no branch indent.
QTreeWidget* TwoColumnList(const QString& first, const QString& second,
                           QAbstractItemView::SelectionMode mode) {
  auto* list = new QTreeWidget;
  list->setColumnCount(2);
  list->setHeaderLabels({first, second});
  list->setRootIsDecorated(false);
  list->setSelectionMode(mode);
  return list;
}

QLineEdit* FolderEdit() {
  // Only "..." sets the folder, so the files listed always come from it.
  auto* edit = new QLineEdit;
  LookReadOnly(edit);
  return edit;
}

QLabel* Guidance(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// A label and its edit (with an optional button) in one row of the grid.
void AddRow(QGridLayout* grid, int row, const QString& label, QWidget* edit,
            QWidget* button = nullptr) {
  grid->addWidget(new QLabel(label), row, 0);
  grid->addWidget(edit, row, 1);
  if (button != nullptr) grid->addWidget(button, row, 2);
}

// "Move Up" (step -1) or "Move Down" (step 1) on the selected rows: where
// the selection stands afterwards, or nothing once the refusal is shown.
std::optional<std::vector<int>> MoveBlock(Platform& platform, std::vector<int> rows, int step,
                                          int rowCount, const std::function<void(int)>& move) {
  // On refusal the text is shown and the selection is left as it was. Otherwise every selected row
  // moved one place, so adding STEP gives the new selection: rows 2 and 3 moved up become 1 and 2.
  const auto refused =
      step < 0 ? MoveSelectedUp(rows, move) : MoveSelectedDown(rows, rowCount, move);
  if (refused) {
    platform.message(*refused);
    return std::nullopt;
  }
  for (int& row : rows) row += step;
  return rows;
}

}  // namespace

// --- Page 1: the BPMAP libraries ---

CNewAffyTilingExpLibPage::CNewAffyTilingExpLibPage(CNewAffyTilingExpDlg& sheet)
    : sheet_(sheet),
      name_(new QLineEdit(Text(sheet.dataset().name))),
      folder_(FolderEdit()),
      browse_(new QPushButton(QStringLiteral("..."))),
      available_(MultiSelectList()),
      used_(MultiSelectList()),
      add_(new QPushButton(QStringLiteral("Add >>"))),
      remove_(new QPushButton(QStringLiteral("<< Remove"))),
      moveUp_(new QPushButton(QStringLiteral("Move Up"))),
      moveDown_(new QPushButton(QStringLiteral("Move Down"))) {
  setTitle(QStringLiteral("STEP 1: Add BPMAP files"));
  auto* grid = new QGridLayout;
  AddRow(grid, 0, QStringLiteral("Save the dataset to = "), name_);
  AddRow(grid, 1, QStringLiteral("BPMAP file folder = "), folder_, browse_);

  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {add_, remove_, moveUp_, moveDown_}) buttons->addWidget(button);
  buttons->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Available BPMAP files")), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("BPMAP used in the Project")), 0, 2);
  lists->addWidget(available_, 1, 0);
  lists->addLayout(buttons, 1, 1);
  lists->addWidget(used_, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(lists);
  layout->addWidget(Guidance(QStringLiteral(
      "STEP1: Name your data -> STEP2: Choose a bpmap folder -> STEP3: Add bpmap files to "
      "project -> STEP4: Adjust the ordering of bpmap files -> STEP5: Click \"Next\" ")));

  connect(browse_, &QPushButton::clicked, this, &CNewAffyTilingExpLibPage::chooseFolder);
  connect(add_, &QPushButton::clicked, this, &CNewAffyTilingExpLibPage::addLibraries);
  connect(remove_, &QPushButton::clicked, this, &CNewAffyTilingExpLibPage::removeLibraries);
  connect(moveUp_, &QPushButton::clicked, this, &CNewAffyTilingExpLibPage::moveUp);
  connect(moveDown_, &QPushButton::clicked, this, &CNewAffyTilingExpLibPage::moveDown);
  for (QListWidget* list : {available_, used_}) {
    connect(list, &QListWidget::itemSelectionChanged, this,
            &CNewAffyTilingExpLibPage::updateEnabling);
  }
  // Add starts disabled, because availableFiles_ stays empty until a folder is chosen.
  updateEnabling();
}

PendingAffyDataset& CNewAffyTilingExpLibPage::dataset() { return sheet_.dataset(); }

bool CNewAffyTilingExpLibPage::validatePage() {
  // The dataset name is taken only when the page is left by Next; the page never refuses.
  dataset().name = Bytes(name_->text());
  return true;
}

void CNewAffyTilingExpLibPage::chooseFolder() {
  CFolderDialog dialog("Choose the BPMAP Directory");
  if (dialog.DoModal(sheet_.platform()) != 1) return;
  // When the dataset refuses the folder change, the edit and the list keep the old folder.
  // Otherwise both lists are redrawn with nothing selected.
  if (!dataset().ChangeBpmapFolder(dialog.folderPath())) return;
  folder_->setText(Text(dialog.folderPath()));
  ShowPathStart(folder_);
  availableFiles_ = BpmapFilesIn(dialog.folderPath());
  showLists({}, {});
}

void CNewAffyTilingExpLibPage::addLibraries() {
  const std::vector<int> rows = SelectedRows(available_);
  const int added = static_cast<int>(rows.size());
  // Bottom to top, each at the top: they end up there in their list order.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    dataset().InsertLibrary(0, availableFiles_[static_cast<std::size_t>(*row)]);
    // Rows are erased from the bottom, so the indices still to be visited keep pointing at the
    // same files.
    availableFiles_.erase(availableFiles_.begin() + *row);
  }
  std::vector<int> usedSelected;
  // The added libraries take rows 0 to added-1, so rows already selected in used_ move down by
  // added: with two added, row 0 becomes row 2.
  for (int row = 0; row < added; ++row) usedSelected.push_back(row);
  for (const int row : SelectedRows(used_)) usedSelected.push_back(row + added);
  showLists({}, usedSelected);
}

void CNewAffyTilingExpLibPage::removeLibraries() {
  const std::vector<int> rows = SelectedRows(used_);
  std::vector<std::string> availableSelected = SelectedNames(available_);
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // A copy, taken before RemoveLibrary changes the list it came from. Bottom-up order keeps the
    // other selected rows valid.
    const std::string file = dataset().libraries()[static_cast<std::size_t>(*row)];
    dataset().RemoveLibrary(*row);
    // The returned file goes back into its sorted place and stays selected in the available list.
    InsertSorted(availableFiles_, file);
    availableSelected.push_back(file);
  }
  showLists(availableSelected, {});
}

void CNewAffyTilingExpLibPage::moveUp() {
  if (const auto rows = MoveBlock(sheet_.platform(), SelectedRows(used_), -1, used_->count(),
                                  [this](int row) { dataset().MoveLibraryUp(row); })) {
    // The available selection is restored by name, the used one by the rows MoveBlock reports.
    showLists(SelectedNames(available_), *rows);
  }
}

void CNewAffyTilingExpLibPage::moveDown() {
  if (const auto rows = MoveBlock(sheet_.platform(), SelectedRows(used_), 1, used_->count(),
                                  [this](int row) { dataset().MoveLibraryDown(row); })) {
    showLists(SelectedNames(available_), *rows);
  }
}

void CNewAffyTilingExpLibPage::showLists(const std::vector<std::string>& availableSelected,
                                         const std::vector<int>& usedSelected) {
  ShowNames(available_, availableFiles_, availableSelected);
  used_->clear();
  int row = 0;
  // used_ mirrors the dataset's library order, row for row.
  for (const auto& library : dataset().libraries()) {
    auto* item = new QListWidgetItem(Text(library), used_);
    item->setSelected(Contains(usedSelected, row++));
  }
  for (QListWidget* list : {available_, used_}) ShowEntriesWhole(list);
  updateEnabling();
}

void CNewAffyTilingExpLibPage::updateEnabling() {
  // Add needs only available files, not a selection; with none selected it adds nothing. Remove
  // and the moves need a selected library.
  add_->setEnabled(!availableFiles_.empty());
  const bool anySelected = !used_->selectedItems().isEmpty();
  for (QPushButton* button : {remove_, moveUp_, moveDown_}) button->setEnabled(anySelected);
}

// --- Page 2: the samples and their CEL arrays ---

CNewAffyTilingExpCelPage::CNewAffyTilingExpCelPage(CNewAffyTilingExpDlg& sheet)
    : sheet_(sheet),
      folder_(FolderEdit()),
      browse_(new QPushButton(QStringLiteral("..."))),
      available_(MultiSelectList()),
      createSample_(new QPushButton(QStringLiteral("Create New Sample"))),
      add_(new QPushButton(QStringLiteral("Add >>"))),
      remove_(new QPushButton(QStringLiteral("<< Remove"))),
      moveUp_(new QPushButton(QStringLiteral("Move Up"))),
      moveDown_(new QPushButton(QStringLiteral("Move Down"))),
      sampleId_(new QLineEdit),
      groupId_(new QLineEdit),
      arrays_(TwoColumnList(QStringLiteral("Array (CEL file)"),
                            QStringLiteral("Library (BPMAP file)"),
                            QAbstractItemView::ExtendedSelection)),
      project_(TwoColumnList(QStringLiteral("Sample ID"), QStringLiteral("Group ID"),
                             QAbstractItemView::SingleSelection)),
      up_(new QPushButton(QStringLiteral("Up"))),
      down_(new QPushButton(QStringLiteral("Down"))),
      delete_(new QPushButton(QStringLiteral("Delete"))) {
  setTitle(QStringLiteral("STEP 2: Add CEL files"));
  // A sample's name and a group id of nine digits read whole.
  KeepCharactersVisible(sampleId_, 16);
  KeepCharactersVisible(groupId_, 10);
  // Digits in the C locale (no group separators), at most nine of them: the
  // keys refuse what could never become a group id.
  auto* digits = new QIntValidator(-999999999, 999999999, groupId_);
  QLocale plain = QLocale::c();
  plain.setNumberOptions(QLocale::RejectGroupSeparator);
  digits->setLocale(plain);
  groupId_->setValidator(digits);

  auto* folderRow = new QGridLayout;
  AddRow(folderRow, 0, QStringLiteral("CEL file folder = "), folder_, browse_);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(createSample_);
  buttons->addStretch();
  for (QPushButton* button : {add_, remove_, moveUp_, moveDown_}) buttons->addWidget(button);
  buttons->addStretch();

  auto* sample = new QGridLayout;
  AddRow(sample, 0, QStringLiteral("Sample ID = "), sampleId_);
  AddRow(sample, 1, QStringLiteral("Group ID  = "), groupId_);
  auto* sampleSide = new QVBoxLayout;
  sampleSide->addLayout(sample);
  sampleSide->addWidget(new QLabel(QStringLiteral("Arrays in the Sample")));
  sampleSide->addWidget(arrays_);

  auto* projectButtons = new QVBoxLayout;
  for (QPushButton* button : {up_, down_, delete_}) projectButtons->addWidget(button);
  projectButtons->addStretch();
  auto* projectSide = new QHBoxLayout;
  projectSide->addWidget(project_);
  projectSide->addLayout(projectButtons);
  auto* projectColumn = new QVBoxLayout;
  projectColumn->addWidget(new QLabel(QStringLiteral("Project")));
  projectColumn->addLayout(projectSide);

  auto* availableColumn = new QVBoxLayout;
  availableColumn->addWidget(new QLabel(QStringLiteral("Available Arrays")));
  availableColumn->addWidget(available_);

  auto* main = new QHBoxLayout;
  main->addLayout(availableColumn);
  main->addLayout(buttons);
  main->addLayout(sampleSide, 2);
  main->addLayout(projectColumn);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(folderRow);
  layout->addLayout(main);
  layout->addWidget(Guidance(QStringLiteral(
      "STEP 1: Choose CEL folder -> STEP 2: Create a new sample -> STEP 3: Add arrays (CEL "
      "files)  to the sample -> STEP 4: Use \"Move Up\" and \"Move Down\" to match arrays with "
      "bpmap libraries -> STEP 5: Specify Sample ID and Group ID -> STEP 6: Repeat STEP 2~5 -> "
      "Click \"Finish\"")));

  connect(browse_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::chooseFolder);
  connect(createSample_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::createSample);
  connect(add_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::addArrays);
  connect(remove_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::removeArrays);
  connect(moveUp_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::moveUp);
  connect(moveDown_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::moveDown);
  // Up and Down move the current sample by one place in the project list.
  connect(up_, &QPushButton::clicked, this, [this] { moveSample(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { moveSample(1); });
  connect(delete_, &QPushButton::clicked, this, &CNewAffyTilingExpCelPage::deleteSample);
  connect(sampleId_, &QLineEdit::textEdited, this, &CNewAffyTilingExpCelPage::aliasEdited);
  connect(groupId_, &QLineEdit::textEdited, this, &CNewAffyTilingExpCelPage::groupEdited);
  connect(project_, &QTreeWidget::itemSelectionChanged, this,
          &CNewAffyTilingExpCelPage::projectSelectionChanged);
  connect(arrays_, &QTreeWidget::itemSelectionChanged, this,
          &CNewAffyTilingExpCelPage::updateEnabling);
  connect(available_, &QListWidget::itemSelectionChanged, this,
          &CNewAffyTilingExpCelPage::updateEnabling);
  // A click below the last row leaves no sample current.
  project_->viewport()->installEventFilter(this);
  // Watching the group box lets a half-typed group be settled when the box loses the focus.
  groupId_->installEventFilter(this);
  updateEnabling();
}

PendingAffyDataset& CNewAffyTilingExpCelPage::dataset() { return sheet_.dataset(); }

bool CNewAffyTilingExpCelPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == project_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // itemAt is nullptr below the last row, and only then does the page drop its current sample.
    if (project_->itemAt(click->position().toPoint()) == nullptr) setCurrent(-1);
  }
  if (watched == groupId_ && event->type() == QEvent::FocusOut && isVisible()) {
    // Another window or a menu taking the focus does not end the edit, nor
    // does the wizard closing.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) commitGroupId();
  }
  // The event is never consumed here; it always goes on to the base class filter.
  return QWizardPage::eventFilter(watched, event);
}

// Next and Finish are refused while the group box holds no whole number.
bool CNewAffyTilingExpCelPage::validatePage() { return commitGroupId(); }

// Back commits as well, but its result is not used, so leaving backwards is never blocked.
void CNewAffyTilingExpCelPage::cleanupPage() { commitGroupId(); }

bool CNewAffyTilingExpCelPage::commitGroupId() {
  // With no sample current there is nothing to commit.
  if (current_ < 0) return true;
  const int group = dataset().samples()[static_cast<std::size_t>(current_)].groupId;
  const bool accepted = WholeInt(Bytes(groupId_->text())).has_value();
  // The box shows the sample's group again, as a plain number; the text was
  // the group already when it was accepted.
  groupId_->setText(QString::number(group));
  // A box left as text that is no whole number shows the stored group again, the message appears,
  // and false is returned.
  if (!accepted) sheet_.platform().message(msg::kNotAGroupId);
  return accepted;
}

void CNewAffyTilingExpCelPage::initializePage() {
  folder_->setText(Text(dataset().celFolder));
  ShowPathStart(folder_);
  // The selection is saved by name first, because takeReturnedArrays inserts files back and shifts
  // rows.
  const std::vector<std::string> selected = SelectedNames(available_);
  takeReturnedArrays();
  showAvailable(selected);
  showing_ = true;
  arrays_->clear();
  // There is one arrays_ row per library, in library order. Column 0, the CEL file in that slot,
  // is filled by showCurrentSample.
  for (const auto& library : dataset().libraries()) {
    new QTreeWidgetItem(arrays_, {QString(), QStringLiteral("<== ") + Text(library)});
  }
  showing_ = false;
  showProjectRows();
  // On entering, the first sample becomes current, when there is one.
  setCurrent(dataset().samples().empty() ? -1 : 0);
}

void CNewAffyTilingExpCelPage::chooseFolder() {
  CFolderDialog dialog("Choose the CEL Directory");
  if (dialog.DoModal(sheet_.platform()) != 1) return;
  // A refused folder change leaves the page as it was. An accepted one lists the new folder,
  // redraws the samples and leaves none current.
  if (!dataset().ChangeCelFolder(dialog.folderPath())) return;
  folder_->setText(Text(dialog.folderPath()));
  ShowPathStart(folder_);
  availableFiles_ = CelFilesIn(dialog.folderPath());
  showAvailable({});
  showProjectRows();
  setCurrent(-1);
}

void CNewAffyTilingExpCelPage::createSample() {
  const int created = dataset().CreateNextSample();
  // A negative index means no sample was created.
  if (created < 0) return;
  showProjectRows();
  setCurrent(created);
}

void CNewAffyTilingExpCelPage::addArrays() {
  const std::vector<int> rows = SelectedRows(available_);
  // Adding needs a current sample and at least one selected file.
  if (current_ < 0 || rows.empty()) return;
  std::vector<std::string> files;
  for (const int row : rows) files.push_back(availableFiles_[static_cast<std::size_t>(row)]);
  std::vector<int> filled = dataset().FillEmptySlots(current_, files);
  // An empty result means no slot took a file; the message is shown and the available files stay
  // as they were.
  if (filled.empty()) {
    sheet_.platform().message(msg::kTooManyArrays);
    return;
  }
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // Only once the files are placed are they taken off the available list, bottom up so the
    // remaining rows keep their meaning.
    availableFiles_.erase(availableFiles_.begin() + *row);
  }
  // The newly filled slots and the slots already selected are selected together.
  for (const int row : SelectedRows(arrays_)) filled.push_back(row);
  showAvailable({});
  showCurrentSample(filled);
}

void CNewAffyTilingExpCelPage::removeArrays() {
  if (current_ < 0) return;
  std::vector<std::string> availableSelected = SelectedNames(available_);
  for (const int row : SelectedRows(arrays_)) {
    const std::string file = dataset()
                                 .samples()[static_cast<std::size_t>(current_)]
                                 .celSlots[static_cast<std::size_t>(row)];
    // An empty slot has no file to return and is passed over.
    if (file.empty()) continue;
    InsertSorted(availableFiles_, file);
    availableSelected.push_back(file);
    dataset().ClearSlot(current_, row);
  }
  showAvailable(availableSelected);
  showCurrentSample();
}

void CNewAffyTilingExpCelPage::moveUp() {
  // Each slot move applies to the current sample; the row count is that of arrays_, one row per
  // library.
  if (const auto rows =
          MoveBlock(sheet_.platform(), SelectedRows(arrays_), -1, arrays_->topLevelItemCount(),
                    [this](int row) { dataset().MoveSlotUp(current_, row); })) {
    showCurrentSample(*rows);
  }
}

void CNewAffyTilingExpCelPage::moveDown() {
  if (const auto rows =
          MoveBlock(sheet_.platform(), SelectedRows(arrays_), 1, arrays_->topLevelItemCount(),
                    [this](int row) { dataset().MoveSlotDown(current_, row); })) {
    showCurrentSample(*rows);
  }
}

void CNewAffyTilingExpCelPage::moveSample(int step) {
  const bool moved =
      step < 0 ? dataset().MoveSampleUp(current_) : dataset().MoveSampleDown(current_);
  if (!moved) return;
  showProjectRows();
  // The current sample follows the one moved: sample 2 moved up becomes current at 1.
  setCurrent(current_ + step);
}

void CNewAffyTilingExpCelPage::deleteSample() {
  // The deleted sample's files come back through takeReturnedArrays, with the selection saved by
  // name first.
  if (!dataset().DeleteSample(current_)) return;
  const std::vector<std::string> selected = SelectedNames(available_);
  takeReturnedArrays();
  showAvailable(selected);
  showProjectRows();
  // The same index stays current, clamped to the last sample. Deleting index 2 of three leaves 1
  // current; deleting the only sample leaves -1.
  setCurrent(std::min(current_, dataset().sampleCount() - 1));
}

void CNewAffyTilingExpCelPage::aliasEdited(const QString& text) {
  // textEdited fires only on typing, not on setText, so the redraws in showCurrentSample do not
  // come back here.
  if (!dataset().SetAlias(current_, Bytes(text))) return;
  // The project row is updated only when the dataset took the alias.
  project_->topLevelItem(current_)->setText(0, text);
  ShowEntriesWhole(project_);
}

void CNewAffyTilingExpCelPage::groupEdited(const QString& text) {
  // "-" or an empty box may be a number being typed: the sample keeps its
  // group until the box is left.
  const auto group = WholeInt(Bytes(text));
  // The project row changes only when the text is a whole number and the dataset takes it as the
  // group.
  if (!group || !dataset().SetGroupId(current_, *group)) return;
  project_->topLevelItem(current_)->setText(1, QString::number(*group));
  ShowEntriesWhole(project_);
}

void CNewAffyTilingExpCelPage::projectSelectionChanged() {
  // Redraws clear and set the selection, which fires this signal; showing_ keeps them from
  // changing current_.
  if (showing_) return;
  const std::vector<int> rows = SelectedRows(project_);
  // Under single selection the front row is the only one; with none selected, no sample is
  // current.
  setCurrent(rows.empty() ? -1 : rows.front());
}

void CNewAffyTilingExpCelPage::showAvailable(const std::vector<std::string>& selected) {
  ShowNames(available_, availableFiles_, selected);
  ShowEntriesWhole(available_);
  updateEnabling();
}

void CNewAffyTilingExpCelPage::showProjectRows() {
  showing_ = true;
  // clear fires selection changes; showing_ keeps projectSelectionChanged from acting on them.
  project_->clear();
  for (const auto& sample : dataset().samples()) {
    new QTreeWidgetItem(project_, {Text(sample.alias), QString::number(sample.groupId)});
  }
  showing_ = false;
  ShowEntriesWhole(project_);
}

void CNewAffyTilingExpCelPage::setCurrent(int sample) {
  current_ = sample;
  showing_ = true;
  project_->clearSelection();
  // topLevelItem returns nullptr for -1 or an index past the end, so then no row is selected.
  if (QTreeWidgetItem* row = project_->topLevelItem(sample)) {
    row->setSelected(true);
    project_->scrollToItem(row);
  }
  showing_ = false;
  // The sample's fields and slots are redrawn from current_ last, once the selection matches it.
  showCurrentSample();
}

void CNewAffyTilingExpCelPage::showCurrentSample(const std::vector<int>& selectedRows) {
  const PendingSample* sample =
      current_ >= 0 ? &dataset().samples()[static_cast<std::size_t>(current_)] : nullptr;
  // With no sample, the boxes show an empty id and group 1.
  sampleId_->setText(sample ? Text(sample->alias) : QString());
  groupId_->setText(QString::number(sample ? sample->groupId : 1));
  showing_ = true;
  for (int row = 0; row < arrays_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = arrays_->topLevelItem(row);
    // Each row reads celSlots at its own index, so the sample needs a slot for every library row.
    item->setText(0, sample ? Text(sample->celSlots[static_cast<std::size_t>(row)]) : QString());
    item->setSelected(Contains(selectedRows, row));
  }
  showing_ = false;
  ShowEntriesWhole(arrays_);
  updateEnabling();
}

void CNewAffyTilingExpCelPage::takeReturnedArrays() {
  // Files the dataset hands back go into availableFiles_ in their sorted place.
  for (auto& file : dataset().TakeReturnedArrays()) InsertSorted(availableFiles_, std::move(file));
}

void CNewAffyTilingExpCelPage::updateEnabling() {
  // A new sample can be created only while some CEL file is available.
  createSample_->setEnabled(!availableFiles_.empty());
  const bool hasSample = current_ >= 0;
  for (QWidget* control :
       std::initializer_list<QWidget*>{sampleId_, groupId_, arrays_, up_, down_, delete_}) {
    control->setEnabled(hasSample);
  }
  add_->setEnabled(hasSample && !availableFiles_.empty());
  // Remove and the moves need a current sample and a selected slot row.
  const bool rowSelected = hasSample && !arrays_->selectedItems().isEmpty();
  for (QPushButton* button : {remove_, moveUp_, moveDown_}) button->setEnabled(rowSelected);
}

}  // namespace korvan::gui
