#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "commands/command_ids.h"
#include "dialogs/form_dialog.h"
#include "explorer_window.h"
#include "fake_tool_records.h"
#include "gui_fixture.h"
#include "run_progress.h"
#include "runner/run_command.h"

namespace korvan::gui {
namespace {

TEST(RunProgressTest, ShowsOutputAsItComesUntilCancelled) {
  RunProgressMonitor monitor(QStringLiteral("\"/opt/k/bin/tool\" -i a"), nullptr);
  auto* dialog = qobject_cast<RunProgressDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr) << "the window is modal while the tool runs";
  EXPECT_TRUE(monitor.Progress(0.5, "first line\n"));
  EXPECT_TRUE(monitor.Progress(1.0, "second"));
  EXPECT_EQ(dialog->output()->toPlainText(), "first line\nsecond");
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_FALSE(monitor.Progress(1.5, {})) << "Cancel asks the runner to end the tool";
}

// A tool that prints without end, in many lines or in one that never ends:
// the window keeps the latest output and no more.
TEST(RunProgressTest, KeepsOnlyTheTailOfEndlessOutput) {
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
  }();
  for (const std::string& piece : {lines, std::string(10000, 'x')}) {
    RunProgressMonitor monitor(QStringLiteral("tool"), nullptr);
    // More than the window keeps, in pieces as a fast tool's reports come.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(monitor.Progress(i, piece));
    ASSERT_TRUE(monitor.Progress(8, "the end"));
    const QString shown = monitor.dialog()->output()->toPlainText();
    EXPECT_LE(shown.size(), static_cast<qsizetype>(kLiveOutputBytes));
    EXPECT_GE(shown.size(), static_cast<qsizetype>(kLiveOutputBytes) - 1) << "the window stays full";
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(piece.substr(piece.size() - 100)) + "the end"));
  }
}

// A whole command whose tool keeps running until the test lets it go, so
// the test can act on the workbench while it runs.
class ToolRunTest : public testing::MatchedControlTest {
 protected:
  std::string output;
  bool secondDialogOpened = false;

  void SetUp() override {
    MatchedControlTest::SetUp();
    korvan::testing::WriteFakeToolConf(tools, "outputs=-o\nwait_for=release\n");
    output = scratch.path() + "ctrl.cod";
  }

  // Runs Get Matched Control Regions; the steps run once its tool is
  // running, then the tool is let go, at once or when the window shows what
  // the test waits for. Returns when the command has ended.
  void RunCommandWhile(const std::function<void(RunProgressDialog&)>& steps,
                       const std::function<bool(RunProgressDialog&)>& releaseWhen = {}) {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<FormDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->pathEdit("OutputFile")->setText(QString::fromStdString(output));
      dialog->accept();
    });
    QTimer poll;
    QPointer<RunProgressDialog> running;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (running == nullptr) {
        running = qobject_cast<RunProgressDialog*>(QApplication::activeModalWidget());
        if (running == nullptr) return;
        steps(*running);
      }
      if (releaseWhen && !releaseWhen(*running)) return;
      poll.stop();
      scratch.Write("Korvan Install/bin/release", "");
    });
    poll.start(10);
    window().dispatch(cmd::GetMatchedControlRegion);
  }

  // A command dialog that opens is noted and closed at once.
  void DispatchExpectingNoDialog(int id) {
    QTimer::singleShot(0, [this] {
      if (auto* dialog = qobject_cast<FormDialog*>(QApplication::activeModalWidget())) {
        secondDialogOpened = true;
        dialog->reject();
      }
    });
    window().dispatch(id);
  }

  std::size_t ToolCalls() const {
    return korvan::testing::ReadFakeToolCalls(tools + "fake_tool.log").size();
  }
};

// Closing the project under the running command used to crash when the tool
// ended: the command went on with a project that no longer existed.
TEST_F(ToolRunTest, NoOtherCommandCloseOrOpenStartsWhileAToolRuns) {
  RunCommandWhile([&](RunProgressDialog& run) {
    window().dispatch(cmd::FileClose);
    EXPECT_FALSE(workbench->closeProject(document));
    document->explorer()->parentWidget()->close();
    DispatchExpectingNoDialog(cmd::GetMatchedControlRegion);
    window().dispatch(cmd::FileNew);
    EXPECT_FALSE(window().canRun(cmd::FileOpen));
    EXPECT_TRUE(run.isVisible());
    EXPECT_FALSE(run.cancelled());
  });
  QApplication::processEvents();
  EXPECT_FALSE(secondDialogOpened);
  ASSERT_EQ(workbench->projects().size(), 1u);
  EXPECT_EQ(workbench->projects().front().get(), document);
  EXPECT_EQ(document->project().RegionsCOD().back()->name, "ctrl.cod") << "the run completed";
  EXPECT_EQ(ToolCalls(), 1u);
  EXPECT_TRUE(window().canRun(cmd::FileOpen)) << "the workbench takes commands again";
}

enum class CloseBy { Escape, CloseBox };

class RunWindowCloseTest : public ToolRunTest, public ::testing::WithParamInterface<CloseBy> {
 protected:
  static void Answer(RunProgressDialog& run, QMessageBox::StandardButton answer) {
    QMessageBox* box = run.cancelQuestion();
    ASSERT_NE(box, nullptr) << "a confirmation is asked";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), kCancelRunQuestion);
    box->button(answer)->click();
  }
  void Close(RunProgressDialog& run) {
    if (GetParam() == CloseBy::Escape) {
      QTest::keyClick(&run, Qt::Key_Escape);
    } else {
      run.close();
    }
  }
};

TEST_P(RunWindowCloseTest, CancelsTheToolOnceConfirmedAndNeverHides) {
  RunCommandWhile([&](RunProgressDialog& run) {
    Close(run);
    Answer(run, QMessageBox::No);
    EXPECT_FALSE(run.cancelled());
    EXPECT_TRUE(run.isVisible()) << "the workbench must not take input while the tool runs";
    EXPECT_EQ(QApplication::activeModalWidget(), &run);

    Close(run);
    Answer(run, QMessageBox::Yes);
    EXPECT_TRUE(run.cancelled());
    EXPECT_TRUE(run.isVisible()) << "until the tool has ended";
  });
  EXPECT_EQ(document->project().RegionsCOD().back()->name, "peaks.cod") << "a cancelled run adds nothing";
  EXPECT_EQ(platform->messages, std::vector<std::string>{kRunCancelledMessage});
  EXPECT_TRUE(platform->errors.empty());
}

// The question waits for its answer without holding up the run: the window
// goes on counting behind it, and a tool that ends meanwhile has ended, its
// result added, the question gone with the window.
TEST_F(ToolRunTest, TheCancelQuestionDoesNotHoldUpTheRun) {
  QPointer<QMessageBox> question;
  QStringList shownBehindTheQuestion;
  RunCommandWhile(
      [&](RunProgressDialog& run) {
        run.close();
        question = run.cancelQuestion();
      },
      [&](RunProgressDialog& run) {
        if (question == nullptr || !question->isVisible()) return true;
        const QString elapsed = run.elapsed()->text();
        if (!shownBehindTheQuestion.contains(elapsed)) shownBehindTheQuestion << elapsed;
        return shownBehindTheQuestion.size() >= 3;
      });
  EXPECT_GE(shownBehindTheQuestion.size(), 3) << "the elapsed time kept changing";
  EXPECT_TRUE(question.isNull()) << "the question went with the window";
  EXPECT_EQ(document->project().RegionsCOD().back()->name, "ctrl.cod") << "the run ended as it would have";
  EXPECT_TRUE(platform->messages.empty());
  EXPECT_TRUE(platform->errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Run, RunWindowCloseTest, ::testing::Values(CloseBy::Escape, CloseBy::CloseBox),
                         [](const auto& info) {
                           return info.param == CloseBy::Escape ? "Escape" : "CloseBox";
                         });

TEST_F(ToolRunTest, ExitDuringARunAsksWhetherToCancelIt) {
  RunCommandWhile([&](RunProgressDialog& run) {
    platform->yesNoAnswers = {false, true};
    window().close();
    EXPECT_EQ(platform->questions, std::vector<std::string>{kExitDuringRunQuestion});
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(run.cancelled());

    window().dispatch(cmd::AppExit);
    EXPECT_EQ(platform->questions.size(), 2u);
    EXPECT_TRUE(run.cancelled());
    EXPECT_TRUE(window().isVisible()) << "not while the command is still on its way out";
  });
  EXPECT_EQ(document->project().RegionsCOD().back()->name, "peaks.cod") << "the run was cancelled";
  document->project().setModified(false);  // no save question
  QApplication::processEvents();
  EXPECT_FALSE(window().isVisible()) << "the window closes once the run is over";
}

}  // namespace
}  // namespace korvan::gui
