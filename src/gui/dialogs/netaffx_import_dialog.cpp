/*
 * The "Import NetAffx" dialog. On construction it lists the source's annotations, keeps the rows
 * of the requested array types and shows one tree row for each. On Download it gathers the
 * selected rows and passes them, with the full annotation list, to DownloadRows, then closes.
 */
#include "dialogs/netaffx_import_dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform.h"

namespace korvan::gui {

namespace {
QString Text(const std::string& text) { return QString::fromLocal8Bit(text); }
}  // namespace

CImportNetAffxDlg::CImportNetAffxDlg(AnnotationSource& source, Platform& platform,
                                     std::vector<std::string> requestedTypes, QWidget* parent)
    : QDialog(parent), source_(source), platform_(platform), list_(new QTreeWidget(this)) {
  setWindowTitle(QStringLiteral("Import NetAffx"));
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  list_->setRootIsDecorated(false);
  // Extended selection lets the user pick several annotations with Shift or Ctrl.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Array Type"),
                          QStringLiteral("Annotation Type"), QStringLiteral("Description"),
                          QStringLiteral("Date")});
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Download"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &CImportNetAffxDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The listing runs while the dialog is being built, before it is shown.
  annotations_ = ListAnnotations(source_, platform_);
  // annotations_ keeps the full listing because DownloadRows receives it alongside the chosen
  // rows.
  rows_ = RowsOfTypes(annotations_, requestedTypes);
  for (const AnnotationRow& row : rows_) {
    list_->addTopLevelItem(new QTreeWidgetItem(
        {Text(row.name), Text(row.arrayType), Text(row.annotationType), Text(row.description),
         Text(row.date)}));
  }
  // Columns are sized after all rows exist, so they fit the longest entry.
  for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
}

void CImportNetAffxDlg::accept() {
  std::vector<AnnotationRow> chosen;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    // Tree item i is rows_[i]: items were added in rows_ order, and the tree is never sorted.
    if (list_->topLevelItem(i)->isSelected()) chosen.push_back(rows_[static_cast<std::size_t>(i)]);
  }
  // This runs even when nothing is selected, and the dialog then closes as accepted.
  DownloadRows(source_, annotations_, chosen, platform_);
  QDialog::accept();
}

}  // namespace korvan::gui
