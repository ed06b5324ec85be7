// The one conversion of the game's texts for the screen. Texts come as bytes (records, level and
// help files, names typed long ago): valid UTF-8 is shown as it is; anything else is old text in a
// single-byte code page, Windows-1252 unless told.
#pragma once

#include <string>

namespace gv::gtk {

enum class CodePage { kWindows1252, kLatin1 };

// UTF-8 for GTK and Pango. Empty for a text GLib cannot convert at all: in Windows-1252 one of the
// five bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) makes the whole text so.
std::string ShownText(const std::string& bytes, CodePage codePage = CodePage::kWindows1252);

// A typed text (UTF-8) as the records will keep it: plain ASCII, each letter the records cannot
// hold in its plain-letter form (ü u, ø o, ß ss, Æ AE), "?" for a character without one. Shown
// in the field as it is typed, so that the field, the title bar and the tables agree.
std::string KeptText(const std::string& utf8);

}  // namespace gv::gtk
