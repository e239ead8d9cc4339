/*
 * Helpers shared by the verbs that run commands. FindInstallation either builds an installation
 * from the --install folder and its settings file, or falls back to discovery from the current and
 * program folders. OpenOrStart loads the workspace only when it already holds an item; otherwise
 * it leaves an empty project pointed at that path. ItemPaths snapshots each item's file path
 * before a run, and ItemsSince and OutputsSince compare the same project against that snapshot
 * afterwards to find what the run added or re-pointed.
 */
#include "cli_project.h"

#include "cli_arguments.h"
#include "cli_platform.h"
#include "ini/ini_document.h"
#include "install/install_settings_file.h"
#include "install/installation_discovery.h"
#include "install/program_folder.h"
#include "paths/paths.h"
#include "project/project.h"
#include "runner/current_folder.h"
#include "text/text.h"

namespace korvan::cli {

namespace {

// True when the file holds at least one item section with keys.
bool HasItemSection(const IniDocument& ini) {
  // Names are lowered before the test, so "Item1" and "ITEMS" both count, while a section with no
  // keys never does.
  for (const auto& name : ini.SectionNames()) {
    if (ini.HasKeys(name) && StartsWith(ToLower(name), "item")) return true;
  }
  return false;
}

}  // namespace

std::optional<Installation> FindInstallation(const CliArguments& args, CliPlatform& platform) {
  if (args.installFolder) {
    Installation installation;
    installation.installFolder =
        WithTrailingBackslash(AbsoluteFromCurrentFolder(*args.installFolder));
    DeriveFromInstallFolder(installation);
    const auto lines = ReadInstallSettings(installation.installFolder + kInstallSettingsFileName);
    // A missing or unreadable settings file gives an empty list, and the installation is still
    // returned.
    ApplyRunnerSettings(installation, lines.value_or(std::vector<std::string>{}));
    return installation;
  }
  const InstallDiscovery found = DiscoverInstallation(platform, CurrentFolder(), ProgramFolder());
  // Only a Fatal outcome yields nothing; every other outcome has its written folders prepared and
  // its installation returned.
  if (found.outcome == InstallOutcome::Fatal) return std::nullopt;
  PrepareWrittenFolders(found);
  return found.installation;
}

void OpenOrStart(CKorvanProject& project, const std::string& workspace) {
  const auto ini = IniDocument::Load(workspace);
  // A file that fails to load, or has no item section, counts as new: the project stays empty and
  // only takes the path and file name, so a later save writes there.
  if (ini && HasItemSection(*ini)) {
    project.OpenWorkspace(workspace, *ini);
  } else {
    project.filePath = workspace;
    project.name = FileNameOf(workspace);
  }
}

ItemPathMap ItemPaths(const CKorvanProject& project) {
  ItemPathMap paths;
  for (int index = 0; index < kCategoryCount; ++index) {
    // Keyed by pointer, so an item replaced by a new object shows up later as a new key even when
    // it has the same name.
    for (const auto& item : project.categoryAt(index).children) paths[item.get()] = item->filePath;
  }
  return paths;
}

std::vector<std::pair<int, const CItem*>> ItemsSince(const CKorvanProject& project, const ItemPathMap& before) {
  std::vector<std::pair<int, const CItem*>> items;
  for (int index = 0; index < kCategoryCount; ++index) {
    for (const auto& item : project.categoryAt(index).children) {
      const auto found = before.find(item.get());
      // Skipped only when both the pointer and the path match: an item at A before and at B now is
      // reported, and so is any pointer absent from the snapshot.
      if (found != before.end() && found->second == item->filePath) continue;
      items.emplace_back(index, item.get());
    }
  }
  return items;
}

nlohmann::ordered_json OutputsSince(const CKorvanProject& project, const ItemPathMap& before) {
  nlohmann::ordered_json outputs = nlohmann::ordered_json::array();
  for (const auto& [index, item] : ItemsSince(project, before)) {
    // Entries come in ItemsSince order, that is category order and then list order.
    outputs.push_back({{"category", Categories()[static_cast<std::size_t>(index)].keyword},
                       {"type", TypeNameOf(item->type)},
                       {"name", item->name},
                       {"path", item->filePath}});
  }
  return outputs;
}

}  // namespace korvan::cli
