#pragma once
// "Add Annotation..." and "Add Conservation..." of the Genome Database
// Configurations dialog: they ask for the UCSC files and run the steps of
// korvan-cli genome on the selected database, with the runner's progress.

#include <functional>
#include <string>

class QBoxLayout;
class QWidget;

namespace korvan {
class CGenomeDatabaseItem;
class CKorvanProject;
}  // namespace korvan

namespace korvan::gui {

// Adds the two buttons to LAYOUT. SELECTED gives the database the dialog
// shows (null: the buttons do nothing); DONE runs after a step succeeded.
void AddGenomeCompletionButtons(QBoxLayout& layout, QWidget* parent, CKorvanProject& project,
                                std::string toolFolder, std::function<CGenomeDatabaseItem*()> selected,
                                std::function<void()> done);

}  // namespace korvan::gui
