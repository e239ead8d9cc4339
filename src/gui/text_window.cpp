/*
 * Shows one file's text read-only in a fixed-width, non-wrapping editor. It reloads the text on
 * demand and answers the Copy and Close commands.
 */
#include "text_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "commands/command_ids.h"
#include "fileio/atomic_file.h"
#include "source_file_error.h"
#include "table/table_document.h"
#include "workbench.h"

namespace korvan::gui {

TextWindow::TextWindow(Workbench& workbench, std::string path)
    : workbench_(workbench), path_(std::move(path)), editor_(new QPlainTextEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  editor_->setReadOnly(true);
  // Matrix columns line up only in a fixed-width font.
  editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  setWindowTitle(QString::fromLocal8Bit(path_));
}

bool TextWindow::load() {
  std::string text;
  // On failure the message is shown and the editor keeps whatever text it had.
  if (!ReadWholeFile(path_, text)) {
    ReportCannotOpenSource(workbench_.platform(), path_);
    return false;
  }
  editor_->setPlainText(QString::fromLocal8Bit(text));
  return true;
}

bool TextWindow::handlesCommand(int id) const {
  return id == cmd::EditCopy || id == cmd::FileClose;
}

void TextWindow::runCommand(int id) {
  // Copies the editor's current selection.
  if (id == cmd::EditCopy) editor_->copy();
  if (id == cmd::FileClose) {
    // Closes the parent widget that holds this window, if there is one.
    if (auto* window = parentWidget()) window->close();
  }
}

}  // namespace korvan::gui
