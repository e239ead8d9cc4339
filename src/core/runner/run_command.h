#pragma once
// The one place where a tool's command line is executed.

#include <string>

#include "platform.h"

namespace korvan {

inline constexpr const char* kCaptureFileName = "output.tmp";
// The log's last line for a run the person cancelled, and what the window
// says then.
inline constexpr const char* kCommandCancelledMessage = "Command cancelled";
inline constexpr const char* kRunCancelledMessage = "Cancelled";

// The first line of a failed run's error box; the captured output follows.
inline constexpr const char* kCommandFailed = "The command failed (exit status %d): %s";
std::string CommandFailedText(int status, const std::string& tool);

// The tool folder as a sentence names it: without its final '/'.
std::string ToolFolderInSentence(std::string toolFolder);
// "The analysis tool X is not installed in the tool folder Y."
std::string ToolNotInstalledText(const std::string& tool, const std::string& toolFolder);

// A tool that ran to its end but whose working folder is gone counts as
// failed, with this status when it reported none.
inline constexpr int kWorkingFolderRemovedStatus = 1;
std::string WorkingFolderRemovedMessage(const std::string& folder);

// Runs one command line and records it in the working folder's command log:
// optionally copies the line to the clipboard, removes the old capture file,
// writes the log header, starts the program with the line's arguments and
// waits, appends the captured output (standard output and error together)
// to the log, and on a non-zero status shows an error: "The command failed
// (exit status N): TOOL" over the captured lines, or the reason the program
// could not be started (a program that is not there at all is named as a
// missing tool). A cancelled run says so. A working folder removed while the
// tool ran fails the run with its own message. An empty folder means the
// current folder. Without capture, a platform that keeps its standard output
// for itself gets the tool's output on standard error. Returns the exit
// status; 0 is success.
int RunCommand(Platform& platform, bool copyCommandToClipboard, const std::string& command,
               const std::string& folder, bool capture);

}  // namespace korvan
