/*
 * Extends the generic form sheet with a two-column table listing the samples of the dataset chosen
 * in the "Dataset" control. The table is inserted after that control. It is refilled from the form
 * whenever a dataset is activated, and once at construction so it matches the form's starting
 * value.
 */
#include "dialogs/tarnel_sheet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "project/items.h"

namespace korvan::gui {

TarnelSheet::TarnelSheet(Command& command, Form& form, const CommandContext& context,
                         Workbench& workbench, QWidget* parent)
    : FormDialog(command, form, context, workbench, parent), form_(form) {
  auto* block = new QGroupBox(QStringLiteral("2. Check Array Information"), this);
  samples_ = new QTableWidget(0, 2, block);
  samples_->setHorizontalHeaderLabels({QStringLiteral("Group"), QStringLiteral("Sample")});
  samples_->horizontalHeader()->setStretchLastSection(true);
  samples_->verticalHeader()->hide();
  // A group cell may be edited in place; what is typed changes only the list.
  samples_->setEditTriggers(QAbstractItemView::DoubleClicked);
  (new QVBoxLayout(block))->addWidget(samples_);
  insertBlockAfter("Dataset", block);
  // Connected after the sheet's own handler, so the form holds the choice.
  connect(static_cast<QComboBox*>(control("Dataset")), &QComboBox::activated, this,
          &TarnelSheet::showSamples);
  showSamples();
}

// Clears and refills the table with one row per child of the dataset's bar list: the group column
// holds the sample index and the sample column holds its name. With no dataset chosen the table
// stays empty. The form's item is cast directly to the tiling-array item type.
void TarnelSheet::showSamples() {
  samples_->setRowCount(0);
  const auto* dataset = static_cast<const CBARTilingArrayExpItem*>(form_["Dataset"].item);
  if (dataset == nullptr) return;
  for (const auto& sample : dataset->barList().children) {
    const int row = samples_->rowCount();
    samples_->insertRow(row);
    samples_->setItem(row, 0, new QTableWidgetItem(QString::number(sample->index)));
    auto* alias = new QTableWidgetItem(QString::fromLocal8Bit(sample->name));
    // Only the group column keeps the double-click edit trigger set above; clearing the editable
    // flag here keeps the sample name fixed.
    alias->setFlags(alias->flags() & ~Qt::ItemIsEditable);
    samples_->setItem(row, 1, alias);
  }
}

}  // namespace korvan::gui
