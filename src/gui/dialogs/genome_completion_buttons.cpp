/*
 * Adds "Add Annotation..." and "Add Conservation..." to a dialog's button row. Each click takes
 * the database from the caller's SELECTED callback and asks for UCSC files, then a table layout or
 * a set name. It then runs AddGenomeAnnotation or AddGenomeConservation against the database's
 * description file. DONE runs only when the step returns true. Any Cancel, or a null database,
 * stops the click before anything runs.
 */
#include "dialogs/genome_completion_buttons.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>

#include "project/genome_completion.h"
#include "project/items.h"

namespace korvan::gui {

namespace {

constexpr const char* kTableFilter = "UCSC gene tables (*.txt *.txt.gz *.gz);;All Files (*)";
constexpr const char* kScoreFilter = "Wiggle or bedGraph (*.wig *.wigFix *.bedGraph *.gz);;All Files (*)";
constexpr const char* kDefaultSetName = "phastCons";

// File names and user text reach the project as local 8-bit bytes, not UTF-8.
std::string Local(const QString& text) { return text.toLocal8Bit().toStdString(); }

}  // namespace

void AddGenomeCompletionButtons(QBoxLayout& layout, QWidget* parent, CKorvanProject& project,
                                std::string toolFolder, std::function<CGenomeDatabaseItem*()> selected,
                                std::function<void()> done) {
  auto* annotation = new QPushButton(QStringLiteral("Add Annotation..."), parent);
  auto* conservation = new QPushButton(QStringLiteral("Add Conservation..."), parent);
  layout.addWidget(annotation);
  layout.addWidget(conservation);

  // The lambda copies SELECTED, DONE, toolFolder and PARENT, so it outlives this call. Only the
  // project is held by reference.
  QObject::connect(annotation, &QPushButton::clicked, parent, [=, &project] {
    CGenomeDatabaseItem* database = selected();
    if (database == nullptr) return;
    const QString file = QFileDialog::getOpenFileName(parent, QStringLiteral("Add Annotation"), {},
                                                      QString::fromLatin1(kTableFilter));
    if (file.isEmpty()) return;
    const QStringList types = {QStringLiteral("refGene"), QStringLiteral("refFlat")};
    bool ok = false;
    const QString type = QInputDialog::getItem(parent, QStringLiteral("Add Annotation"), QStringLiteral("Table layout:"),
                                               types, file.contains(QStringLiteral("refFlat")) ? 1 : 0, false, &ok);
    if (!ok) return;
    const std::string description = DescriptionFileOf(project, *database);
    // An empty description path means there is nothing to add to, so the step is skipped and DONE
    // is not called.
    if (!description.empty() && AddGenomeAnnotation(project, toolFolder, description, Local(type), Local(file))) done();
  });

  QObject::connect(conservation, &QPushButton::clicked, parent, [=, &project] {
    CGenomeDatabaseItem* database = selected();
    if (database == nullptr) return;
    const QStringList files = QFileDialog::getOpenFileNames(parent, QStringLiteral("Add Conservation"), {},
                                                            QString::fromLatin1(kScoreFilter));
    // An empty list means the file dialog was cancelled.
    if (files.isEmpty()) return;
    bool ok = false;
    // The set name defaults to "phastCons". The user may edit it, including to an empty string.
    const QString name = QInputDialog::getText(parent, QStringLiteral("Add Conservation"), QStringLiteral("Set name:"),
                                               QLineEdit::Normal, QString::fromLatin1(kDefaultSetName), &ok);
    if (!ok) return;
    std::vector<std::string> paths;
    // Every chosen score file goes to one AddGenomeConservation call, in the order the file dialog
    // returned them.
    for (const QString& file : files) paths.push_back(Local(file));
    const std::string description = DescriptionFileOf(project, *database);
    if (!description.empty() && AddGenomeConservation(project, toolFolder, description, Local(name), paths)) done();
  });
}

}  // namespace korvan::gui
