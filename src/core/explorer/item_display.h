#pragma once
// The explorer's "Display" (and double click) and "Display file" actions on
// one item, without the tree widget.

namespace korvan {

class CItem;
class CKorvanProject;
class Platform;
struct Installation;

// CEL and BROWSERINI in the own browser, MAT and MATL there with a reload;
// COD and BED as result tables of the project; TXT in the installation's
// large-file viewer, or with the desktop's program when there is none or it
// does not start; anything else with the desktop's program. An item without
// a file path that would go to the desktop opens nothing.
void DisplayItem(CKorvanProject& project, const Installation& installation, Platform& platform,
                 const CItem& item);

// CEL and BROWSERINI in the own browser without reload; MAT opens the matrix
// file itself with the desktop's program (its text editor); others nothing.
void DisplayItemFile(const Installation& installation, Platform& platform, const CItem& item);

}  // namespace korvan
