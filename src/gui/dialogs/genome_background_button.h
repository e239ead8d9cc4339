#pragma once
// "Add Background…" of the database configuration dialog: asks for the
// order, step and window of a local Markov background, builds it for the
// genome chosen in the dialog and adds it to the database's description
// file (project/genome_background.h).

#include <QPushButton>
#include <functional>
#include <string>

class QComboBox;

namespace korvan {
class CKorvanProject;
}

namespace korvan::gui {

// The button; GENOMES is the dialog's genome list, REFILL refreshes the
// dialog's lists after a background was added.
QPushButton* MakeAddBackgroundButton(CKorvanProject& project, std::string toolFolder, QComboBox* genomes,
                                     std::function<void()> refill, QWidget* parent);

}  // namespace korvan::gui
