/*
 * Keeps one printer per owner object for the page set-up dialog, so the choices made in one dialog
 * carry over to the next.
 */
#include "print_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "platform.h"

namespace korvan::gui {

namespace {
constexpr const char* kNoPrinter = "No printer is installed.";
}  // namespace

PrintSetup::PrintSetup(QObject* owner) : QObject(owner), printer_(std::make_unique<QPrinter>()) {}

PrintSetup::~PrintSetup() = default;

PrintSetup& PrintSetup::Of(QObject& owner) {
  // Only direct children count. If none exists, the new setup becomes the owner's child, so the
  // next call finds it and the owner deletes it.
  auto* setup = owner.findChild<PrintSetup*>(QString(), Qt::FindDirectChildrenOnly);
  return setup != nullptr ? *setup : *new PrintSetup(&owner);
}

void PrintSetup::exec(QWidget* parent, Platform& platform) {
  // Any output format other than the native one means no system printer to set up.
  if (printer_->outputFormat() != QPrinter::NativeFormat) {
    platform.message(kNoPrinter);
    return;
  }
  QPageSetupDialog dialog(printer_.get(), parent);
  dialog.exec();
}

}  // namespace korvan::gui
