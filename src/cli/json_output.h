#pragma once
// korvan-cli's answers as JSON, for scripts: the same facts as the lines
// the verbs print, with names for every field.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/tool_check.h"

namespace korvan {
class CKorvanProject;
class Command;
struct Field;
}

namespace korvan::cli {

// What `run` did, as the JSON answer reports it.
struct RunReport {
  std::string command;
  // "done", "refused" (a check or the genome guard), "failed" (the tool,
  // results it did not write, or saving the workspace).
  std::string status;
  nlohmann::ordered_json fields = nlohmann::ordered_json::array();  // as the form held them at OK
  nlohmann::ordered_json outputs = nlohmann::ordered_json::array();  // items added or re-pointed
  nlohmann::ordered_json tables = nlohmann::ordered_json::array();
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  nlohmann::ordered_json urls = nlohmann::ordered_json::array();
  nlohmann::ordered_json messages = nlohmann::ordered_json::array();
};

nlohmann::ordered_json CommandListJson();
nlohmann::ordered_json CommandHelpJson(const Command& command);
// key, kind, label, group, value (the default, in a new form) and, for a
// radio group, its choices.
nlohmann::ordered_json FieldJson(const Field& field);
nlohmann::ordered_json ProjectTreeJson(const CKorvanProject& project);
nlohmann::ordered_json ToolListJson(const std::string& toolFolder, const std::vector<ToolStatus>& tools);
nlohmann::ordered_json RunReportJson(const RunReport& report);

// One document and a line end.
std::string JsonText(const nlohmann::ordered_json& document);

}  // namespace korvan::cli
