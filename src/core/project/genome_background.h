#pragma once
// Adding a local Markov background to a genome database: seqdb_markov_bg
// (korvan-tools, through the project's runner) builds the folder
// S<step>_W<window>_ORDER<k> in the database's background folder
// ("background" until it has one) from its sequence folder; then the
// entry is added to the description file, rewritten atomically (the first
// background becomes the default), and to the project's genome database
// of the same folder, if it holds one. On failure the description is left
// as it was and the reason shown.

#include <string>

namespace korvan {

class CKorvanProject;

bool AddGenomeBackground(CKorvanProject& project, const std::string& toolFolder, const std::string& description,
                         int order, int step, int window);

}  // namespace korvan
