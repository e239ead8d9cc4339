#pragma once
// What every dialog does so that nothing in it is cut off: path boxes that
// show where a path begins, and a width that keeps the caption whole.

class QBoxLayout;
class QLineEdit;

namespace korvan::gui {

// A long path shows its start, where its folders are, rather than its last
// characters.
void ShowPathStart(QLineEdit* edit);

// Makes the dialog of the layout at least as wide as its caption needs in
// the title bar beside the window's own buttons, and as the given width. It
// goes through the layout: a dialog's own minimum width would stop the
// layout from keeping its contents whole where the window system makes the
// dialog smaller (Qt starts a dialog at most two thirds of the screen wide).
void KeepCaptionWhole(QBoxLayout& layout, int atLeast = 0);

}  // namespace korvan::gui
