#pragma once
// The desktop of the command-line program: messages go to standard error,
// questions take the answer given on the command line, file dialogs answer
// with the files the verb names, and what the window would open is printed.

#include <deque>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace korvan::cli {

struct RunReport;

class CliPlatform : public Platform {
 public:
  CliPlatform(std::ostream& out, std::ostream& err, bool answerYes)
      : out_(out), err_(err), answerYes_(answerYes) {}

  // Answers for the next file dialogs, in order.
  std::deque<std::vector<std::string>> fileAnswers;
  int messageCount() const { return messageCount_; }
  // From now on, what would be opened and the messages go into the report
  // (messages still to standard error) instead of lines on standard output.
  void reportTo(RunReport* report) { report_ = report; }
  // Where the tools run, from the installation.
  void setRunner(RunnerSettings runner) { runner_ = std::move(runner); }
  RunnerSettings runnerSettings() const override { return runner_; }

  void message(const std::string& text) override;
  bool askYesNo(const std::string& text) override;
  std::vector<std::string> openFiles(const std::string& filter, const std::string& initialPath,
                                     bool multi) override;
  std::optional<std::string> saveFile(const std::string& filter, const std::string& defaultExt,
                                      bool overwritePrompt,
                                      const std::string& initialPath = {}) override;
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& initial) override;
  bool copyToClipboard(const std::string& text) override;
  bool shellOpen(const std::string& path) override;
  bool openUrl(const std::string& url) override;
  bool launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override;
  void openTable(const std::string& path, TableKind kind, CKorvanProject& project) override;
  void openText(const std::string& path) override;
  void refreshViews(CKorvanProject& project) override;
  // With a report, standard output holds the JSON document alone.
  bool toolOutputToStandardError() const override { return report_ != nullptr; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool answerYes_;
  int messageCount_ = 0;
  RunReport* report_ = nullptr;
  RunnerSettings runner_;
};

}  // namespace korvan::cli
