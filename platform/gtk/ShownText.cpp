// Old text to UTF-8, and typed text to plain ASCII, through GLib's converters.
#include "platform/gtk/ShownText.h"

#include <glib.h>

namespace gv::gtk {

std::string ShownText(const std::string& bytes, CodePage codePage) {
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) return bytes;
  const char* from = codePage == CodePage::kLatin1 ? "ISO-8859-1" : "WINDOWS-1252";
  gchar* converted = g_convert_with_fallback(bytes.data(), static_cast<gssize>(bytes.size()),
                                             "UTF-8", from, "?", nullptr, nullptr, nullptr);
  std::string out = converted ? converted : "";
  g_free(converted);
  return out;
}

std::string KeptText(const std::string& utf8) {
  bool plain = true;
  for (unsigned char c : utf8) plain = plain && c < 0x80;
  if (plain) return utf8;
  // The "C" locale's transliteration, the same on every machine (a German one would write ü ue).
  gchar* ascii = g_str_to_ascii(utf8.c_str(), "C");
  std::string out = ascii ? ascii : "";
  g_free(ascii);
  return out;
}

}  // namespace gv::gtk
