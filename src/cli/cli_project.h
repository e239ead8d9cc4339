#pragma once
// What the verbs that run commands share: the installation, the workspace
// opened or started, and the items a run added.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "install/installation.h"

namespace korvan {
class CItem;
class CKorvanProject;
}

namespace korvan::cli {

class CliPlatform;
struct CliArguments;

// The installation named with --install, else found as the workbench
// finds it; nothing when that fails.
std::optional<Installation> FindInstallation(const CliArguments& args, CliPlatform& platform);

// Opens the workspace, or starts a new empty project that will be saved
// there when the file is missing or holds no item.
void OpenOrStart(CKorvanProject& project, const std::string& workspace);

// The items of the categories with their paths: what a run adds, or points
// at another file when it replaces an item of the same name.
using ItemPathMap = std::map<const CItem*, std::string>;
ItemPathMap ItemPaths(const CKorvanProject& project);
// The items added or re-pointed since, with their category's index, in
// category and list order.
std::vector<std::pair<int, const CItem*>> ItemsSince(const CKorvanProject& project, const ItemPathMap& before);
nlohmann::ordered_json OutputsSince(const CKorvanProject& project, const ItemPathMap& before);

}  // namespace korvan::cli
