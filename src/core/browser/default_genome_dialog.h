#pragma once
// What the "Default Genome & Browser Session" dialog shows and stores,
// without the widgets: the project's genome databases and browser sessions,
// each list sorted as list boxes sort and with its default preselected.

#include <string>
#include <vector>

namespace korvan {

class CItem;
class CKorvanProject;

class DefaultGenomeDialog {
 public:
  explicit DefaultGenomeDialog(CKorvanProject& project);

  // Item names as listed.
  std::vector<std::string> genomeNames() const;
  std::vector<std::string> sessionNames() const;
  // Index of the current default in its list; -1 when there is none.
  int initialGenomeIndex() const;
  int initialSessionIndex() const;

  // OK: each selection (an index inside its list) becomes the project's
  // default; -1 leaves that default alone. The caller refreshes the views
  // after OK and after Cancel alike.
  void Apply(int genomeIndex, int sessionIndex);

 private:
  CKorvanProject& project_;
  std::vector<CItem*> genomes_;
  std::vector<CItem*> sessions_;
};

}  // namespace korvan
