/*
 * Lays out the about box on one grid: the icon spans rows 0 and 1 of column 0, the two text lines
 * fill column 1, and OK sits in column 2 of row 0.
 */
#include "dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace korvan::gui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Korvan"));
  auto* layout = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  layout->addWidget(icon, 0, 0, 2, 1);
  layout->addWidget(new QLabel(QStringLiteral("Korvan Version 1.0"), this), 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("A workbench for ChIP-chip and ChIP-seq analysis"), this), 1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // OK's accepted signal closes the dialog through accept.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons, 0, 2);
}

}  // namespace korvan::gui
