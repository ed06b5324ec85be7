// Message boxes: modal, captioned, the button pressed comes back, a box closed without a button
// gives its way out, and timers go on ticking while it is open.
#include <gtest/gtest.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkUi.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

Gtk::MessageDialog* OpenBox() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* box = dynamic_cast<Gtk::MessageDialog*>(window); box && box->get_visible())
      return box;
  return nullptr;
}

// Shows a box and, from a timer while it is open, answers it with `response`.
struct Answered {
  MsgResult result;
  std::string title;
  int ticksWhileOpen = 0;
  std::string iconName;  // the icon the box shows on screen, empty for none
};

// The name of the themed icon shown on screen by the box's image, empty when it shows none.
std::string IconShown(Gtk::MessageDialog& box) {
  auto* image = dynamic_cast<Gtk::Image*>(box.get_image());
  if (!image || !image->get_mapped() || image->get_storage_type() != Gtk::IMAGE_ICON_NAME)
    return {};
  return image->property_icon_name().get_value();
}

Answered ShowAndAnswer(MsgButtons buttons, int response, MsgIcon icon = MsgIcon::Stop) {
  gtktest::EnsureGtk();
  GtkUi ui;
  Answered answered{};
  GlibTimers timers([&](int) {
    Gtk::MessageDialog* box = OpenBox();
    if (!box) return;
    if (++answered.ticksWhileOpen < 3) return;
    answered.title = box->get_title();
    answered.iconName = IconShown(*box);
    if (response == GTK_RESPONSE_DELETE_EVENT) {
      GdkEvent* event = gdk_event_new(GDK_DELETE);
      event->any.window = static_cast<GdkWindow*>(g_object_ref(box->get_window()->gobj()));
      gtk_main_do_event(event);
      gdk_event_free(event);
    } else {
      box->response(response);
    }
  });
  timers.SetTimer(1, 20);
  answered.result = ui.MessageBox("You're not playing a game!", "Can't Pause", icon, buttons);
  return answered;
}

TEST(GtkUi, TheButtonPressedComesBackWhileTimersTick) {
  const Answered yes = ShowAndAnswer(MsgButtons::YesNo, Gtk::RESPONSE_YES);
  EXPECT_EQ(yes.result, MsgResult::Yes);
  EXPECT_EQ(yes.title, "Can't Pause");
  EXPECT_GE(yes.ticksWhileOpen, 3);
  EXPECT_EQ(ShowAndAnswer(MsgButtons::YesNoCancel, Gtk::RESPONSE_NO).result, MsgResult::No);
  EXPECT_EQ(ShowAndAnswer(MsgButtons::OkCancel, Gtk::RESPONSE_CANCEL).result, MsgResult::Cancel);
  EXPECT_EQ(ShowAndAnswer(MsgButtons::Ok, Gtk::RESPONSE_OK).result, MsgResult::Ok);
}

TEST(GtkUi, ABoxClosedWithoutAButtonGivesItsWayOut) {
  struct Case {
    MsgButtons buttons;
    MsgResult result;
  };
  for (const Case& c :
       {Case{MsgButtons::Ok, MsgResult::Ok}, Case{MsgButtons::OkCancel, MsgResult::Cancel},
        Case{MsgButtons::YesNo, MsgResult::No}, Case{MsgButtons::YesNoCancel, MsgResult::Cancel}})
    EXPECT_EQ(ShowAndAnswer(c.buttons, GTK_RESPONSE_DELETE_EVENT).result, c.result)
        << "buttons " << static_cast<int>(c.buttons);
}

TEST(GtkUi, TheBoxShowsItsIcon) {
  struct Case {
    MsgIcon icon;
    std::string name;
  };
  for (const Case& c :
       {Case{MsgIcon::Stop, "dialog-error"}, Case{MsgIcon::Exclamation, "dialog-warning"},
        Case{MsgIcon::Information, "dialog-information"},
        Case{MsgIcon::Question, "dialog-question"}, Case{MsgIcon::None, ""}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowAndAnswer(MsgButtons::Ok, Gtk::RESPONSE_OK, c.icon).iconName, c.name);
    // Drawn from the theme, not the "missing image" picture.
    if (!c.name.empty()) {
      EXPECT_TRUE(Gtk::IconTheme::get_default()->has_icon(c.name));
    }
  }
}

}  // namespace
}  // namespace gv::gtk
