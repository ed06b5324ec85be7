// Old text to UTF-8 through GLib's converter.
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

}  // namespace gv::gtk
