// A one-line name field takes pasted line breaks and tabs as spaces: a name never holds them.
#pragma once

#include <glib-object.h>
#include <gtkmm/entry.h>

#include <string>

namespace gv::gtk {

inline void TakeLineBreaksAsSpaces(Gtk::Entry& field) {
  field.signal_insert_text().connect(
      [&field](const Glib::ustring& text, int* position) {
        const std::string& bytes = text.raw();
        if (bytes.find_first_of("\r\n\t") == std::string::npos) return;
        std::string flat;
        for (size_t i = 0; i < bytes.size(); ++i) {
          const char c = bytes[i];
          if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // one break
          flat += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
        }
        // The flat text goes in through the same signal; the text with the breaks does not.
        int at = *position;
        field.insert_text(flat, static_cast<int>(flat.size()), at);
        *position = at;
        g_signal_stop_emission_by_name(field.gobj(), "insert-text");
      },
      false);
}

}  // namespace gv::gtk
