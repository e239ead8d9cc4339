/*
 * RecordingPlatform implements Platform by appending a "name: argument" line to calls on every
 * override, and most overrides also append to a list kept for that kind of call. Dialog answers
 * are taken from the front of their queues. When a queue runs dry, the fallback is No, no files,
 * or no path. launchSucceeds, desktopOpens and hasClipboardOwner let a test script failures of
 * launching, opening and copying.
 */
#pragma once
// A scripted stand-in for the desktop: records every call and answers from
// prepared queues, so tests can assert on exact messages, command lines and
// tables opened.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace korvan::testing {

// project points at the project passed to openTable and is not owned, so it is only valid while
// that project lives.
struct OpenedTable {
  std::string path;
  TableKind kind;
  const CKorvanProject* project;
};

class RecordingPlatform : public Platform {
 public:
  // Every call, in order, as "name: argument" lines.
  std::vector<std::string> calls;
  // Only message() adds here; error() texts go to errors, so a test can tell the two apart.
  std::vector<std::string> messages;
  std::vector<std::string> errors;  // messages shown as errors
  std::vector<std::string> questions;
  std::vector<std::string> launched;  // "program arguments... @ folder"
  std::vector<OpenedTable> tables;
  std::vector<std::string> shellOpened;
  std::vector<std::string> urls;
  // Changed only while hasClipboardOwner is true; otherwise copyToClipboard returns false and
  // keeps the earlier text.
  std::string clipboard;
  bool hasClipboardOwner = true;
  // Counts refreshViews calls; ExpectAddedAndOpened expects exactly one after a command.
  int refreshes = 0;

  std::deque<bool> yesNoAnswers;  // empty: No
  std::deque<std::vector<std::string>> openFilesAnswers;  // empty: cancel
  // An empty queue answers nullopt, as a cancelled dialog would.
  std::deque<std::optional<std::string>> saveFileAnswers;
  std::deque<std::optional<std::string>> chooseFolderAnswers;
  bool launchSucceeds = true;
  bool desktopOpens = true;  // false: no desktop program for files and URLs

  void message(const std::string& text) override {
    calls.push_back("message: " + text);
    messages.push_back(text);
  }
  void error(const std::string& text) override {
    calls.push_back("error: " + text);
    errors.push_back(text);
  }
  bool askYesNo(const std::string& text) override {
    calls.push_back("askYesNo: " + text);
    questions.push_back(text);
    return pop(yesNoAnswers, false);
  }
  std::vector<std::string> openFiles(const std::string& filter, const std::string& initialPath,
                                     bool multi) override {
    // For example, filter "*.cod", path "/d" and multi give "openFiles: *.cod @ /d multi".
    calls.push_back("openFiles: " + filter + " @ " + initialPath + (multi ? " multi" : ""));
    return pop(openFilesAnswers, std::vector<std::string>{});
  }
  std::optional<std::string> saveFile(const std::string& filter, const std::string& defaultExt,
                                      bool overwritePrompt, const std::string& initialPath = {}) override {
    // For example, filter "COD", extension "cod", a prompt and no initial path give "saveFile: COD
    // .cod prompt".
    calls.push_back("saveFile: " + filter + " ." + defaultExt + (overwritePrompt ? " prompt" : "") +
                    (initialPath.empty() ? "" : " @ " + initialPath));
    return pop(saveFileAnswers, std::optional<std::string>{});
  }
  std::optional<std::string> chooseFolder(const std::string& title,
                                          const std::string& initial) override {
    calls.push_back("chooseFolder: " + title + " @ " + initial);
    return pop(chooseFolderAnswers, std::optional<std::string>{});
  }
  bool copyToClipboard(const std::string& text) override {
    calls.push_back("copyToClipboard: " + text);
    if (!hasClipboardOwner) return false;
    clipboard = text;
    return true;
  }
  // The path is recorded even when desktopOpens is false, so tests can check what was tried.
  bool shellOpen(const std::string& path) override {
    calls.push_back("shellOpen: " + path);
    shellOpened.push_back(path);
    return desktopOpens;
  }
  bool openUrl(const std::string& url) override {
    calls.push_back("openUrl: " + url);
    urls.push_back(url);
    return desktopOpens;
  }
  bool launchHidden(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder) override {
    // The line is the program, each argument after a blank, then " @ " and the folder: "srv",
    // {"--port","1"} and "/b" give "srv --port 1 @ /b". With no arguments it is "srv @ /b".
    std::string line = program;
    for (const std::string& argument : arguments) line += " " + argument;
    line += " @ " + folder;
    calls.push_back("launchHidden: " + line);
    launched.push_back(line);
    return launchSucceeds;
  }
  void openTable(const std::string& path, TableKind kind, CKorvanProject& project) override {
    calls.push_back("openTable: " + path);
    tables.push_back({path, kind, &project});
  }
  // Recorded only in calls; there is no separate list for texts opened.
  void openText(const std::string& path) override { calls.push_back("openText: " + path); }
  void refreshViews(CKorvanProject&) override {
    calls.push_back("refreshViews");
    ++refreshes;
  }

 private:
  template <typename T>
  static T pop(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
  }
};

}  // namespace korvan::testing
