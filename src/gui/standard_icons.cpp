/*
 * Picks icons from the desktop theme by name and falls back to one of the style's standard
 * pixmaps. ItemIcon maps each explorer node type to a pair of theme name and fallback through a
 * switch, then hands the pair to ThemeIcon.
 */
#include "standard_icons.h"

namespace korvan::gui {

QIcon ThemeIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style) {
  // QIcon::fromTheme returns the style's standard icon when the current theme has no icon of that
  // name.
  return QIcon::fromTheme(QString::fromLatin1(themeName), style.standardIcon(fallback));
}

QIcon ItemIcon(TypeCode type, const QStyle& style) {
  struct Choice {
    const char* themeName;
    QStyle::StandardPixmap fallback;
  };
  // The lambda is called at once, so each case only names a pair and the single return below
  // builds the icon.
  const auto choice = [type]() -> Choice {
    switch (type) {
      case types::PROJECT:
        return {"folder-documents", QStyle::SP_DirHomeIcon};
      case types::BROWSERVEC:
        return {"folder-remote", QStyle::SP_DirLinkIcon};
      case types::GENOMEVEC:
      case types::GENOMEDATABASE:
        return {"drive-harddisk", QStyle::SP_DriveHDIcon};
      case types::TILINGVEC:
      case types::AFFYTILINGEXP:
      case types::BARTILINGEXP:
        return {"drive-optical", QStyle::SP_DriveCDIcon};
      case types::BROWSERINI:
        return {"applications-internet", QStyle::SP_DriveNetIcon};
      case types::COD:
      case types::BED:
        return {"x-office-spreadsheet", QStyle::SP_FileDialogListView};
      case types::MAT:
      case types::MATL:
      case types::CONS:
      case types::CONSL:
        return {"text-x-script", QStyle::SP_FileDialogContentsView};
      case types::BAR:
      case types::CEL:
      case types::BPMAP:
        return {"application-octet-stream", QStyle::SP_FileDialogInfoView};
      case types::FASTA:
      case types::SQ:
      case types::TXT:
        return {"text-x-generic", QStyle::SP_FileIcon};
      // The other categories and the parts of datasets and genome databases.
      case types::ITEMVEC:
      case types::MOTIFVEC:
      case types::REGIONVEC:
      case types::SEQUENCEVEC:
      case types::SIGNALVEC:
      case types::OTHERVEC:
      case types::BPMAPVEC:
      case types::CELEXP:
      case types::CELVEC:
      case types::BAREXP:
      case types::BARVEC:
      case types::GENOMESEQVEC:
      case types::GENOMEANNOTVEC:
      case types::GENOMEGENEFILEVEC:
      case types::GENOMECDSVEC:
      case types::GENOMECONSVEC:
      case types::GENOMEMARKOVBGVEC:
        return {"folder", QStyle::SP_DirIcon};
      // Any type not listed above gets the plain text-file pair, the same one FASTA, SQ and TXT
      // use.
      default:
        return {"text-x-generic", QStyle::SP_FileIcon};
    }
  }();
  return ThemeIcon(choice.themeName, choice.fallback, style);
}

}  // namespace korvan::gui
