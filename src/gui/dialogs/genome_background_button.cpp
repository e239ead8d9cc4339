/*
 * Builds the "Add Background…" button for the database configuration dialog. On a click it looks
 * up the project genome database whose name matches the combo's current text and checks that the
 * database's file exists on disk. It then asks in a modal dialog for the Markov order, step and
 * window, and passes them to AddGenomeBackground. The caller's refill runs only when that call
 * reports success, so the dialog's lists change only after a background was added.
 */
#include "dialogs/genome_background_button.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <filesystem>

#include "platform.h"
#include "project/genome_background.h"
#include "project/items.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan::gui {

namespace {

// A printf-style format: Sprintf fills %s with the genome's name.
constexpr const char* kNoDescription =
    "Error: the genome database %s has no description file of its own; load it with "
    "\"Load > Genome Database\" to add a background!";

// Defaults the dialog shows the first time: order 3, step 1000, window 10000.
struct ModelChoice {
  int order = 3, step = 1000, window = 10000;
};

// Returns false on Cancel and leaves CHOICE untouched. On OK it overwrites CHOICE with the three
// spin box values.
bool AskModel(QWidget* parent, ModelChoice& choice) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Add Background"));
  auto* form = new QFormLayout(&dialog);
  auto box = [&](const char* label, int value, int minimum, int maximum) {
    auto* spin = new QSpinBox(&dialog);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    form->addRow(QString::fromLatin1(label), spin);
    return spin;
  };
  // Order is limited to 0..8. Step and window run from 1 to 100,000,000, so neither can be zero.
  QSpinBox* order = box("MC Order =", choice.order, 0, 8);
  QSpinBox* step = box("Step =", choice.step, 1, 100'000'000);
  QSpinBox* window = box("Window =", choice.window, 1, 100'000'000);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Aggregate order matters: the values go to order, step and window in that order.
  choice = {order->value(), step->value(), window->value()};
  return true;
}

}  // namespace

QPushButton* MakeAddBackgroundButton(CKorvanProject& project, std::string toolFolder, QComboBox* genomes,
                                     std::function<void()> refill, QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("Add Background…"), parent);
  QObject::connect(button, &QPushButton::clicked, parent, [&project, toolFolder, genomes, refill, parent] {
    const std::string name = genomes->currentText().toLocal8Bit().toStdString();
    const CItem* genome = nullptr;
    // Matches by exact name. If two databases share a name, the last one in the list wins.
    for (const CItem* item : project.GenomeDatabases()) {
      if (item->name == name) genome = item;
    }
    // The combo text named no database, so the click does nothing.
    if (genome == nullptr) return;
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing. The path must also
    // be a regular file, not a folder.
    if (genome->filePath.empty() || !std::filesystem::is_regular_file(genome->filePath, error)) {
      project.platform().message(Sprintf(kNoDescription, name.c_str()));
      return;
    }
    ModelChoice choice;
    if (!AskModel(parent, choice)) return;
    if (AddGenomeBackground(project, toolFolder, genome->filePath, choice.order, choice.step, choice.window)) {
      refill();
    }
  });
  return button;
}

}  // namespace korvan::gui
