#pragma once
// What the "Genome Database Configurations" dialog shows and changes,
// without the widgets: the genome databases, and for the selected one the
// five component lists whose choices become the genome's defaults.

#include <array>
#include <string>
#include <vector>

namespace korvan {

class CGenomeDatabaseItem;
class CItem;
class CKorvanProject;

class GenomeConfigDialog {
 public:
  // The five lists in the order the dialog shows them.
  enum List { Annotation, GeneFile, Conservation, CodingRegion, MarkovBackground };
  static constexpr int kListCount = 5;
  using Choices = std::array<int, kListCount>;

  // The genome list is filled and the default genome selected, and with it
  // the five lists.
  explicit GenomeConfigDialog(CKorvanProject& project);

  // "Default Annotation File =" and so on.
  static const char* LabelOf(List list);

  // Genome names as the drop-down list sorts them.
  std::vector<std::string> genomeNames() const;
  // The selected genome; -1 when there is none.
  int genomeIndex() const { return genomeIndex_; }
  // Empties the five lists and refills them from the genome at the index
  // (-1 or out of range: none selected, the lists stay empty).
  void SelectGenome(int index);

  // The genome at the index of genomeNames(); null when out of range.
  CGenomeDatabaseItem* GenomeAt(int index) const;

  // The children of the list's sub-list of the selected genome, sorted.
  std::vector<std::string> componentNames(List list) const;
  // The child preselected in the list (its default flag set); -1 for none.
  int componentIndex(List list) const { return selected_[list]; }

  // Apply and OK: each list's choice (an index into it, -1 for none)
  // becomes the genome's default of that kind. Nothing happens without a
  // genome. The project is not marked modified; the caller refreshes the
  // views when the dialog closes.
  void Apply(int genomeIndex, const Choices& choices);

 private:
  std::vector<CItem*> ComponentsOf(int genomeIndex, List list) const;

  std::vector<CItem*> genomes_;
  int genomeIndex_ = -1;
  std::array<std::vector<CItem*>, kListCount> components_;
  Choices selected_{-1, -1, -1, -1, -1};
};

}  // namespace korvan
