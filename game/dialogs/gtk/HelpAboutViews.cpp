// Help and About on GTK: controls, dark colours and event forwarding.
#include "game/dialogs/gtk/HelpAboutViews.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>

#include "game/dialogs/AboutDlg.h"
#include "game/dialogs/HelpDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/resources/Pictures.h"
#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/ShownText.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {

namespace {

// A modal window with a caption over the current top window, run by a nested loop until Close.
// Escape closes it, as Cancel closes a dialog.
class ModalWindow : public Gtk::Window {
 public:
  explicit ModalWindow(const std::string& caption) {
    set_title(caption);
    set_modal(true);
    set_resizable(false);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_skip_taskbar_hint(true);
    PlaceOver(*this, CurrentTopWindow());
    signal_delete_event().connect([this](GdkEventAny*) {
      Close();
      return true;
    });
    signal_key_press_event().connect([this](GdkEventKey* e) {
      if (e->keyval != GDK_KEY_Escape) return false;
      Close();
      return true;
    });
  }
  ~ModalWindow() override { RemoveTopWindow(this); }

  void RunModal() {
    loop_ = Glib::MainLoop::create(false);
    show_all();
    PushTopWindow(this);
    loop_->run();
    RemoveTopWindow(this);
    hide();
  }
  void Close() {
    if (loop_ && loop_->is_running()) loop_->quit();
  }

 private:
  Glib::RefPtr<Glib::MainLoop> loop_;
};

Gtk::Label* StaticText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  return label;
}

// The field's own face: the dialog font is 10-point Times New Roman.
void UseSerifFont(Gtk::Widget& widget) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "textview, textview text { font-family: \"Times New Roman\", \"Liberation Serif\", "
      "\"DejaVu Serif\", serif; font-size: 10pt; }");
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

// What the About box draws over itself: cheese, trail and the growing splash picture. The layer
// lies over the controls and lets the mouse through; where nothing was drawn it is clear.
class OverlayCanvas final : public Screen {
 public:
  OverlayCanvas(Gtk::DrawingArea& area, int width, int height)
      : area_(area), surface_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height)) {
    cr_ = Cairo::Context::create(surface_);
    area_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source(surface_, 0, 0);
      cr->paint();
      return true;
    });
  }

  void DrawPicture(int id, int x, int y) override {
    const auto& picture = GtkPictures::Shared().Get(id);
    if (!picture) return;
    DrawPicturePart(id, x, y, picture->get_width(), picture->get_height());
  }
  void DrawPicturePart(int id, int x, int y, int w, int h) override {
    const auto& picture = GtkPictures::Shared().Get(id);
    if (!picture || w <= 0 || h <= 0) return;
    cr_->save();
    cr_->rectangle(x, y, w, h);
    cr_->clip();
    cr_->set_source(picture, x, y);
    cr_->set_operator(Cairo::OPERATOR_SOURCE);
    cr_->paint();
    cr_->restore();
    Painted(x, y, std::min(w, picture->get_width()), std::min(h, picture->get_height()));
    area_.queue_draw_area(x, y, w, h);
  }
  void DrawPictureStretched(int id, int x, int y, int w, int h) override {
    const auto& picture = GtkPictures::Shared().Get(id);
    if (!picture || w <= 0 || h <= 0) return;
    cr_->save();
    cr_->rectangle(x, y, w, h);
    cr_->clip();
    cr_->translate(x, y);
    cr_->scale(static_cast<double>(w) / picture->get_width(),
               static_cast<double>(h) / picture->get_height());
    cr_->set_source(picture, 0, 0);
    cairo_pattern_set_filter(cr_->get_source()->cobj(), CAIRO_FILTER_NEAREST);
    cr_->set_operator(Cairo::OPERATOR_SOURCE);
    cr_->paint();
    cr_->restore();
    Painted(x, y, w, h);
    area_.queue_draw_area(x, y, w, h);
  }
  // The About box draws no text over itself.
  void DrawText(int, int, const std::string&, Rgb, bool, Rgb) override {}
  void Invalidate() override { area_.queue_draw(); }

  // Everything under the layer is hidden by a picture (pictures have no clear pixels): what lies
  // under it need not be drawn.
  bool CoversAll() const { return coversAll_; }

 private:
  void Painted(int x, int y, int w, int h) {
    if (x <= 0 && y <= 0 && x + w >= surface_->get_width() && y + h >= surface_->get_height())
      coversAll_ = true;
  }
  bool coversAll_ = false;
  Gtk::DrawingArea& area_;
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
  Cairo::RefPtr<Cairo::Context> cr_;
};

class AboutHost final : public ScreenHost {
 public:
  AboutHost(Screen& canvas, ModalWindow& window, std::function<void(int)> onTimer)
      : canvas_(canvas), window_(window), timers_(std::move(onTimer)) {}
  ~AboutHost() override { timers_.KillAll(); }
  Screen& Canvas() override { return canvas_; }
  void SetTimer(int id, int periodMs) override { timers_.SetTimer(id, periodMs); }
  void KillTimer(int id) override { timers_.KillTimer(id); }
  void Close(int) override {
    timers_.KillAll();
    window_.Close();
  }

 private:
  Screen& canvas_;
  ModalWindow& window_;
  GlibTimers timers_;
};

}  // namespace

void RunHelpDlg(Ui& ui, System& system) {
  CHelpDlg behaviour(ui, system);
  behaviour.OnInitDialog();  // ends the program when there is no help text

  ModalWindow window(CHelpDlg::kCaption);
  ApplyDarkColours(window, EditColour::Red);  // the read-only field is static text: red on black
  window.get_style_context()->add_class("gv-serif");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_border_width(10);
  box->pack_start(*StaticText(CHelpDlg::kFileName), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroller->set_overlay_scrolling(false);  // a scroll bar that is always there, as on the edit
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_size_request(560, 400);
  auto* field = Gtk::make_managed<Gtk::TextView>();
  field->set_editable(false);
  field->set_cursor_visible(false);
  // Broken between words, and inside a word too long for a line: the box keeps its width.
  field->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field->set_left_margin(4);
  field->set_right_margin(4);
  UseSerifFont(*field);
  field->get_buffer()->set_text(ShownText(behaviour.readmeText));
  scroller->add(*field);
  box->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_halign(Gtk::ALIGN_CENTER);
  ok->set_size_request(80, -1);
  ok->set_can_default(true);
  ok->signal_clicked().connect([&window] { window.Close(); });
  box->pack_start(*ok, Gtk::PACK_SHRINK);
  window.add(*box);
  window.set_default(*ok);
  ok->grab_focus();
  window.RunModal();
}

void RunAboutDlg(Game& game, SystemInfo& info) {
  CAboutDlg behaviour(game, info);
  ModalWindow window(CAboutDlg::kCaption);
  ApplyDarkColours(window, EditColour::Default);

  Gtk::Overlay overlay;
  Gtk::Fixed fixed;
  fixed.set_size_request(CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);

  // The program icon fills the worm's mouth.
  const AboutHiddenGame::Rect mouth = AboutHiddenGame::kMouth;
  Gtk::Image icon;
  if (const auto& picture = GtkPictures::Shared().Get(CAboutDlg::kIconPicture))
    icon.set(Gdk::Pixbuf::create(picture, 0, 0, picture->get_width(), picture->get_height()));
  icon.set_size_request(mouth.right - mouth.left, mouth.bottom - mouth.top);
  fixed.put(icon, mouth.left, mouth.top);

  constexpr int kTextX = 76, kTextWidth = CAboutDlg::kClientWidth - kTextX - 14;
  int y = 16;
  auto line = [&](const std::string& text, int height, bool wrap = false) {
    Gtk::Label* label = StaticText(text);
    if (wrap) {
      label->set_line_wrap(true);
      // Wrapped at a width of its own, so the box knows how tall it is before it is laid out.
      label->set_width_chars(46);
      label->set_max_width_chars(46);
    } else {
      label->set_size_request(kTextWidth, -1);
    }
    fixed.put(*label, kTextX, y);
    y += height;
  };
  line(CAboutDlg::kVersion, 26);
  for (const std::string& credit : CAboutDlg::Credits()) line(credit, 20);
  y += 6;
  line(CAboutDlg::kInsects, 58, true);
  line(CAboutDlg::kHoursWorked, 20);
  line(CAboutDlg::kWebAddress, 26);

  // "System Info"
  Gtk::Frame systemInfo("System Info");
  systemInfo.set_size_request(CAboutDlg::kClientWidth - 30, -1);
  Gtk::Grid grid;
  grid.set_border_width(6);
  grid.set_column_spacing(12);
  grid.set_row_spacing(4);
  Gtk::Label memoryValue, diskValue;
  memoryValue.set_xalign(0);
  diskValue.set_xalign(0);
  grid.attach(*StaticText("Physical memory:"), 0, 0);
  grid.attach(memoryValue, 1, 0);
  grid.attach(*StaticText("Disk space free:"), 0, 1);
  grid.attach(diskValue, 1, 1);
  systemInfo.add(grid);
  fixed.put(systemInfo, 15, y);

  Gtk::Button ok("OK");
  ok.set_size_request(80, 26);
  ok.set_can_default(true);
  ok.signal_clicked().connect([&window] { window.Close(); });
  fixed.put(ok, (CAboutDlg::kClientWidth - 80) / 2, CAboutDlg::kClientHeight - 38);

  overlay.add(fixed);
  Gtk::DrawingArea layer;
  layer.set_size_request(CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);
  overlay.add_overlay(layer);
  overlay.set_overlay_pass_through(layer, true);
  window.add(overlay);
  window.set_default(ok);

  OverlayCanvas canvas(layer, CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);
  // Once the growing picture hides the whole box, the controls under it are not drawn any more:
  // each tick then costs the picture alone.
  fixed.signal_draw().connect(
      [&canvas](const Cairo::RefPtr<Cairo::Context>&) { return canvas.CoversAll(); }, false);
  AboutHost* hostPtr = nullptr;
  AboutHost host(canvas, window, [&](int id) { behaviour.OnTimer(*hostPtr, id); });
  hostPtr = &host;

  // The box sees the mouse wherever no control takes it, in client pixels.
  window.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  auto client = [&window](double rootX, double rootY, int& x, int& y) {
    int ox = 0, oy = 0;
    window.get_window()->get_origin(ox, oy);
    x = static_cast<int>(rootX) - ox;
    y = static_cast<int>(rootY) - oy;
  };
  // The toolkit may hand one event to the box twice (once through the drawing layer, which lets the
  // mouse through): each is taken once.
  struct Seen {
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    double x = 0, y = 0;
  } last;
  auto fresh = [&last](GdkEventType type, guint32 time, double rootX, double rootY) {
    if (type == last.type && time == last.time && rootX == last.x && rootY == last.y) return false;
    last = {type, time, rootX, rootY};
    return true;
  };
  window.signal_button_press_event().connect([&](GdkEventButton* e) {
    if (e->type != GDK_BUTTON_PRESS || e->button != 1) return false;
    if (!fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    client(e->x_root, e->y_root, x, y);
    behaviour.OnLButtonDown(host, x, y);
    return false;
  });
  window.signal_button_release_event().connect([&](GdkEventButton* e) {
    if (e->button != 1 || !fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    client(e->x_root, e->y_root, x, y);
    behaviour.OnLButtonUp(host, x, y);
    return false;
  });
  window.signal_motion_notify_event().connect([&](GdkEventMotion* e) {
    if (!fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    client(e->x_root, e->y_root, x, y);
    behaviour.OnMouseMove(host, x, y);
    return false;
  });

  window.show_all();  // realised, so the mouse has its window before the first tick
  behaviour.OnInitDialog(host);
  memoryValue.set_text(behaviour.physicalMemory);
  diskValue.set_text(behaviour.diskSpaceFree);
  ok.grab_focus();
  window.RunModal();
  // The splash picture is as large as a screen and shown in here once in a while: decoded again
  // the next time rather than kept while the game plays.
  GtkPictures::Shared().Forget(pic::kSplash);
}

}  // namespace gv::gtk
