/*
 * Builds the Gibbs sampler sheet on top of FormDialog. It adds a seed-matrix list and its "Remove
 * Matrix" and "Add Matrix" buttons to the group that holds the second "nSeedType" radio. The list
 * and both buttons are enabled exactly while that radio is checked.
 */
#include "dialogs/gibbs_sampler_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>

namespace korvan::gui {

GibbsSamplerSheet::GibbsSamplerSheet(Command& command, Form& form, const CommandContext& context,
                                     Workbench& workbench, QWidget* parent)
    : FormDialog(command, form, context, workbench, parent) {
  // Seed matrices have no source yet: the list stays empty and its buttons
  // do nothing, but they show where user-specified seeds will go.
  QAbstractButton* userSeeds = button("nSeedType", 1);
  // The group widget is the radio's grandparent. The cast below requires that widget's layout to
  // be a box layout.
  QWidget* group = userSeeds->parentWidget()->parentWidget();
  seedList_ = new QListWidget(group);
  auto* buttons = new QHBoxLayout;
  for (const char* label : {"Remove Matrix", "Add Matrix"}) {
    seedButtons_.push_back(new QPushButton(QString::fromLatin1(label), group));
    buttons->addWidget(seedButtons_.back());
  }
  group->layout()->addWidget(seedList_);
  static_cast<QBoxLayout*>(group->layout())->addLayout(buttons);
  const auto enable = [this](bool on) {
    seedList_->setEnabled(on);
    for (QAbstractButton* seedButton : seedButtons_) seedButton->setEnabled(on);
  };
  // toggled fires only on change, so the call below sets the initial state.
  connect(userSeeds, &QAbstractButton::toggled, this, enable);
  enable(userSeeds->isChecked());
}

QAbstractButton* GibbsSamplerSheet::seedButton(int index) const {
  // at() throws std::out_of_range for any index other than 0 or 1.
  return seedButtons_.at(static_cast<std::size_t>(index));
}

}  // namespace korvan::gui
