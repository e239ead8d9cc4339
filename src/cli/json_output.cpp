/*
 * Builds the JSON documents korvan-cli prints: the command list, field and command help, the
 * project tree, the tool list and the run report. JsonText turns any of them into text.
 * ordered_json keeps keys in insertion order, so each object lists its keys as written here.
 */
#include "json_output.h"

#include "commands/command_registry.h"
#include "commands/form_values.h"
#include "project/project.h"

namespace korvan::cli {

using json = nlohmann::ordered_json;

json CommandListJson() {
  json commands = json::array();
  for (const auto& factory : CommandFactories()) {
    const auto command = factory();
    commands.push_back({{"id", command->id()},
                        {"name", CliNameOf(command->menuText())},
                        {"caption", command->caption()}});
  }
  return commands;
}

json FieldJson(const Field& field) {
  json described = {{"key", field.key},
                    {"kind", FieldKindName(field.kind)},
                    {"label", field.label},
                    {"group", field.group},
                    {"value", field.DefaultText()}};
  // Only radio fields carry their choices.
  if (field.kind == FieldKind::Radio) described["choices"] = field.options;
  return described;
}

json CommandHelpJson(const Command& command) {
  json fields = json::array();
  for (const Field& field : command.DeclareForm().fields) fields.push_back(FieldJson(field));
  return {{"id", command.id()},
          {"name", CliNameOf(command.menuText())},
          {"caption", command.caption()},
          {"tools", command.tools()},
          {"fields", fields}};
}

namespace {

// Renders items recursively. The path is left out when empty and default appears only when set.
// Any CItemVec gets a children array, even an empty one.
json ItemJson(const CItem& item) {
  json node = {{"name", item.name}, {"type", TypeNameOf(item.type)}};
  if (!item.filePath.empty()) node["path"] = item.filePath;
  if (item.defaultFlag != 0) node["default"] = true;
  if (const auto* container = dynamic_cast<const CItemVec*>(&item)) {
    json children = json::array();
    for (const auto& child : container->children) children.push_back(ItemJson(*child));
    node["children"] = children;
  }
  return node;
}

}  // namespace

json ProjectTreeJson(const CKorvanProject& project) {
  json categories = json::array();
  for (int index = 0; index < kCategoryCount; ++index) {
    // Each category is an item rendered through ItemJson, with its keyword added.
    json category = ItemJson(project.categoryAt(index));
    category["keyword"] = Categories()[static_cast<std::size_t>(index)].keyword;
    categories.push_back(category);
  }
  return {{"name", project.name}, {"path", project.filePath}, {"categories", categories}};
}

json ToolListJson(const std::string& toolFolder, const std::vector<ToolStatus>& tools) {
  json list = json::array();
  for (const ToolStatus& tool : tools) {
    list.push_back({{"tool", tool.tool},
                    {"status", ToolStateText(tool.state)},
                    {"commands", tool.commands}});
  }
  return {{"toolFolder", toolFolder}, {"tools", list}};
}

json RunReportJson(const RunReport& report) {
  // The key order here is the order the report prints in.
  return {{"command", report.command}, {"status", report.status},   {"fields", report.fields},
          {"outputs", report.outputs}, {"tables", report.tables},   {"files", report.files},
          {"urls", report.urls},       {"messages", report.messages}};
}

// Printed with two-space indentation and non-ASCII characters left as they are, followed by a
// newline.
std::string JsonText(const json& document) {
  // Paths are bytes: one that is not UTF-8 is shown with replacement
  // characters rather than ending the program.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace korvan::cli
