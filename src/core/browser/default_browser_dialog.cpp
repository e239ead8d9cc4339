/*
 * Maps the Default Browser dialog's values to and from the project. The radio value is
 * BrowserChoice as stored, and the genome list is UcscGenomes() by index, matched to the stored
 * genome name without regard to case.
 */
#include "browser/default_browser_dialog.h"

#include "browser/browser_choice.h"
#include "browser/ucsc_genomes.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

int DefaultBrowserDialog::initialChoice() const { return project_.BrowserChoice; }

int DefaultBrowserDialog::initialGenomeIndex() const {
  const auto& genomes = UcscGenomes();
  for (int i = 0; i < kUcscGenomeCount; ++i) {
    if (EqualsNoCase(genomes[static_cast<std::size_t>(i)], project_.UcscGenome)) return i;
  }
  return -1;
}

std::optional<std::string> DefaultBrowserDialog::Apply(int choice, int selectedIndex) {
  project_.BrowserChoice = choice;
  // An out-of-range index, such as -1 for no selection, stores an empty genome. Together with
  // kUcscBrowser, that empty genome yields the message below.
  project_.UcscGenome = selectedIndex >= 0 && selectedIndex < kUcscGenomeCount
                            ? std::string(UcscGenomes()[static_cast<std::size_t>(selectedIndex)])
                            : std::string();
  if (choice == kUcscBrowser && project_.UcscGenome.empty()) return kSpecifyUcscGenome;
  return std::nullopt;
}

}  // namespace korvan
