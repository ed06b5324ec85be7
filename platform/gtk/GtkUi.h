// Message boxes as modal GTK message dialogs on the current top window.
#pragma once

#include "platform/Platform.h"

namespace gv::gtk {

class GtkUi final : public Ui {
 public:
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override;
};

}  // namespace gv::gtk
