#pragma once
// What every dialog does so that nothing in it is cut off: path boxes that
// show where a path begins, and a width that keeps the caption whole.

class QBoxLayout;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace korvan::gui {

// A long path shows its start, where its folders are, rather than its last
// characters.
void ShowPathStart(QLineEdit* edit);

// A box the user cannot type into looks so: the window's colour behind its
// text, which can still be selected and copied.
void LookReadOnly(QLineEdit* edit);

// A box wide enough for this many digits.
void KeepCharactersVisible(QLineEdit* edit, int characters);

// Makes the list at least as wide as its entries and column titles need to
// read whole, each column sized to its contents; where names share a long
// beginning, a cut name is no name. Called again whenever the entries
// change; the window grows to the new width.
void ShowEntriesWhole(QTreeWidget* list);
void ShowEntriesWhole(QListWidget* list);

// Makes the dialog of the layout at least as wide as its caption needs in
// the title bar beside the window's own buttons, and as the given width. It
// goes through the layout: a dialog's own minimum width would stop the
// layout from keeping its contents whole where the window system makes the
// dialog smaller (Qt starts a dialog at most two thirds of the screen wide).
void KeepCaptionWhole(QBoxLayout& layout, int atLeast = 0);

}  // namespace korvan::gui
