/*
 * Implements the command-line Platform: the window's dialogs and views become stream output,
 * queued answers or report entries. Once reportTo has been given a RunReport, opened files, URLs,
 * tables and messages are collected in it; otherwise files, URLs and tables are printed as tagged
 * lines on the output stream.
 */
#include "cli_platform.h"

#include <ostream>

#include "json_output.h"
#include "runner/launch_hidden.h"

namespace korvan::cli {

namespace {
const char* TableKindName(TableKind kind) {
  switch (kind) {
    case TableKind::COD: return "COD";
    case TableKind::BED: return "BED";
    case TableKind::TXT: return "TXT";
  }
  // Fallback for a value outside the three named kinds.
  return "TXT";
}
}  // namespace

void CliPlatform::message(const std::string& text) {
  // Counted and always printed to the error stream, and also copied into the report when there is
  // one.
  ++messageCount_;
  err_ << text << '\n';
  if (report_ != nullptr) report_->messages.push_back(text);
}

bool CliPlatform::askYesNo(const std::string& text) {
  // The question is shown but no input is read; the answer is always the --answer value, no by
  // default.
  err_ << text << '\n';
  return answerYes_;
}

std::vector<std::string> CliPlatform::openFiles(const std::string&, const std::string&, bool) {
  // Answers are used first in, first out; with none left the dialog acts as cancelled.
  if (fileAnswers.empty()) return {};
  auto files = std::move(fileAnswers.front());
  fileAnswers.pop_front();
  return files;
}

std::optional<std::string> CliPlatform::saveFile(const std::string&, const std::string&, bool,
                                                 const std::string&) {
  // Shares the open queue and takes the first file of the next answer.
  auto files = openFiles({}, {}, false);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::optional<std::string> CliPlatform::chooseFolder(const std::string&, const std::string&) {
  return std::nullopt;
}

// There is no clipboard without a window; the command line is in the log.
bool CliPlatform::copyToClipboard(const std::string&) { return false; }

// What would be opened is printed for the caller to open.
bool CliPlatform::shellOpen(const std::string& path) {
  if (report_ != nullptr) {
    report_->files.push_back(path);
  } else {
    out_ << "open: " << path << '\n';
  }
  return true;
}

bool CliPlatform::openUrl(const std::string& url) {
  if (report_ != nullptr) {
    report_->urls.push_back(url);
  } else {
    out_ << "url: " << url << '\n';
  }
  return true;
}

bool CliPlatform::launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& folder) {
  return LaunchHidden(program, arguments, folder);
}

void CliPlatform::openTable(const std::string& path, TableKind kind, CKorvanProject&) {
  if (report_ != nullptr) {
    report_->tables.push_back({{"kind", TableKindName(kind)}, {"path", path}});
  } else {
    out_ << "table: " << TableKindName(kind) << ' ' << path << '\n';
  }
}

void CliPlatform::openText(const std::string& path) { out_ << "text: " << path << '\n'; }

void CliPlatform::refreshViews(CKorvanProject&) {}

}  // namespace korvan::cli
