#pragma once
// What the Default Browser dialog shows and stores, without the widgets: a
// radio pair (0 own browser, 1 UCSC) and a list of UCSC genomes.

#include <optional>
#include <string>

namespace korvan {

class CKorvanProject;

inline constexpr const char* kSpecifyUcscGenome = "Please specify a genome for UCSC browser!";

class DefaultBrowserDialog {
 public:
  explicit DefaultBrowserDialog(CKorvanProject& project) : project_(project) {}

  // The radio value to show: the project's BrowserChoice.
  int initialChoice() const;
  // Index in UcscGenomes() of the project's genome, letter case ignored;
  // -1 when it is not in the list.
  int initialGenomeIndex() const;

  // OK: stores the choice and the selected genome (empty for an index
  // outside the list; typed text is not taken). Returns the message to show
  // when the dialog must stay open: UCSC chosen without a genome. The values
  // are stored even then.
  std::optional<std::string> Apply(int choice, int selectedIndex);

 private:
  CKorvanProject& project_;
};

}  // namespace korvan
