#pragma once
// The explorer's "Display" (and double click) and "Display file" actions on
// one item, without the tree widget.

#include <string>
#include <vector>

namespace korvan {

class CItem;
class CKorvanProject;
class Platform;
struct Installation;

// CEL and BROWSERINI in the own browser, MAT and MATL there with a reload;
// COD and BED as result tables of the project; TXT in the installation's
// large-file viewer (the setting's program and arguments, then the file), or
// with the desktop's program when there is none or it does not start;
// anything else with the desktop's program. An item without a file path
// that would go to the desktop opens nothing.
void DisplayItem(CKorvanProject& project, const Installation& installation, Platform& platform,
                 const CItem& item);

// CEL and BROWSERINI in the own browser without reload; MAT shows the matrix
// file as text in the workbench's own window; others nothing.
void DisplayItemFile(const Installation& installation, Platform& platform, const CItem& item);

// The large-file viewer setting as program and arguments, split as tool
// command lines are; a setting that names an existing file is that program
// alone. Empty when none is set.
std::vector<std::string> LargeFileViewerCommand(const std::string& setting);

}  // namespace korvan
