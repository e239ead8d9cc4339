#pragma once
// "Import NetAffx": the annotation files of the requested types that the
// source offers, in its order, several selectable; "Download" fetches the
// selected ones into the download folder and closes.

#include <QDialog>
#include <string>
#include <vector>

#include "annotation/netaffx_import.h"

class QTreeWidget;

namespace korvan {
class Platform;
}

namespace korvan::gui {

class CImportNetAffxDlg : public QDialog {
  Q_OBJECT

 public:
  // Lists at once; a source that cannot be read leaves the list empty after
  // its message.
  CImportNetAffxDlg(AnnotationSource& source, Platform& platform,
                    std::vector<std::string> requestedTypes, QWidget* parent = nullptr);

  QTreeWidget* list() const { return list_; }
  void accept() override;

 private:
  AnnotationSource& source_;
  Platform& platform_;
  std::vector<AnnotationInfo> annotations_;
  std::vector<AnnotationRow> rows_;
  QTreeWidget* list_;
};

}  // namespace korvan::gui
