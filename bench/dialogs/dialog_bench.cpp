// Opening each analysis dialog on a project of 10,000 items: the form as
// the dialog opens (lists, preselection, settings) and its widgets.
//
//   QT_QPA_PLATFORM=offscreen build/bin/dialog_bench

#include <QApplication>
#include <chrono>
#include <cstdio>

#include "commands/command_flow.h"
#include "commands/command_registry.h"
#include "dialogs/form_dialog.h"
#include "install/installation.h"
#include "project/project.h"
#include "workbench.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  korvan::gui::Workbench workbench;
  korvan::CKorvanProject project(workbench.platform());
  // The project gets 10,000 COD output items and then 20 genome items, so dialogs that list or
  // preselect items have a full project to go through.
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "peaks" + std::to_string(i) + ".cod";
    project.AddOutputItem(korvan::types::COD, 1, name, "/data/" + name);
  }
  for (int i = 0; i < 20; ++i) {
    auto genome = std::make_unique<korvan::CGenomeDatabaseItem>("genome" + std::to_string(i));
    genome->removable = 1;
    project.AddItem(std::move(genome));
  }
  const korvan::Installation installation;
  const korvan::CommandContext context{project, installation, workbench.platform()};
  double worst = 0;
  // Each registered command's dialog is built three times, and its best time is kept. The timed
  // span covers preparing the form and constructing the dialog. The dialog's destruction at the
  // end of each round falls outside it.
  for (const auto& factory : korvan::CommandFactories()) {
    auto command = factory();
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      korvan::Form form = korvan::PrepareForm(*command, context);
      korvan::gui::FormDialog dialog(*command, form, context, workbench);
      const auto end = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The slowest of the per-command best times is printed against the 100 ms target; the exit
    // status does not depend on it.
    worst = std::max(worst, best);
    std::printf("%-45s %7.1f ms\n", command->caption().c_str(), best);
  }
  std::printf("slowest: %.1f ms (target under 100 ms)\n", worst);
  return 0;
}
