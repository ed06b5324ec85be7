// The About box on GTK: controls, dark colours, the hidden game's drawing layer and event
// forwarding; the rules live in CAboutDlg.
#include "game/dialogs/gtk/AboutView.h"

#include <algorithm>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/HelpAboutViews.h"
#include "game/resources/Pictures.h"
#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

// What the About box draws over itself: cheese, trail and the growing splash picture. The layer
// lies over the controls and lets the mouse through; where nothing was drawn it is clear.
class AboutView::Canvas final : public Screen {
 public:
  Canvas(Gtk::DrawingArea& area, int width, int height)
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

class AboutView::Host final : public ScreenHost {
 public:
  Host(Screen& canvas, ModalWindow& window, std::function<void(int)> onTimer)
      : canvas_(canvas), window_(window), timers_(std::move(onTimer)) {}
  ~Host() override { timers_.KillAll(); }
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

AboutView::AboutView(Game& game, SystemInfo& info) : behaviour_(game, info) { Build(); }

// The timers go first: none may reach the box while it is taken apart.
AboutView::~AboutView() { host_.reset(); }

void AboutView::Build() {
  ApplyDarkColours(window_, EditColour::Default);
  fixed_.set_size_request(CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);

  // The program icon fills the worm's mouth.
  const AboutHiddenGame::Rect mouth = AboutHiddenGame::kMouth;
  if (const auto& picture = GtkPictures::Shared().Get(CAboutDlg::kIconPicture))
    icon_.set(Gdk::Pixbuf::create(picture, 0, 0, picture->get_width(), picture->get_height()));
  icon_.set_size_request(mouth.right - mouth.left, mouth.bottom - mouth.top);
  fixed_.put(icon_, mouth.left, mouth.top);

  BuildSystemInfo(BuildText());

  ok_.set_size_request(80, 26);
  ok_.set_can_default(true);
  ok_.signal_clicked().connect([this] { window_.Close(); });
  fixed_.put(ok_, (CAboutDlg::kClientWidth - 80) / 2, CAboutDlg::kClientHeight - 38);

  overlay_.add(fixed_);
  layer_.set_size_request(CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);
  overlay_.add_overlay(layer_);
  overlay_.set_overlay_pass_through(layer_, true);
  window_.add(overlay_);
  window_.set_default(ok_);

  canvas_ = std::make_unique<Canvas>(layer_, CAboutDlg::kClientWidth, CAboutDlg::kClientHeight);
  // Once the growing picture hides the whole box, the controls under it are not drawn any more:
  // each tick then costs the picture alone.
  fixed_.signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) { return canvas_->CoversAll(); }, false);
  host_ =
      std::make_unique<Host>(*canvas_, window_, [this](int id) { behaviour_.OnTimer(*host_, id); });
  ForwardMouse();
}

int AboutView::BuildText() {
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
    fixed_.put(*label, kTextX, y);
    y += height;
  };
  line(CAboutDlg::kVersion, 26);
  for (const std::string& credit : CAboutDlg::Credits()) line(credit, 20);
  y += 6;
  line(CAboutDlg::kInsects, 58, true);
  line(CAboutDlg::kHoursWorked, 20);
  line(CAboutDlg::kWebAddress, 26);
  return y;
}

void AboutView::BuildSystemInfo(int y) {
  systemInfo_.set_size_request(CAboutDlg::kClientWidth - 30, -1);
  grid_.set_border_width(6);
  grid_.set_column_spacing(12);
  grid_.set_row_spacing(4);
  memoryValue_.set_xalign(0);
  diskValue_.set_xalign(0);
  grid_.attach(*StaticText("Physical memory:"), 0, 0);
  grid_.attach(memoryValue_, 1, 0);
  grid_.attach(*StaticText("Disk space free:"), 0, 1);
  grid_.attach(diskValue_, 1, 1);
  systemInfo_.add(grid_);
  fixed_.put(systemInfo_, 15, y);
}

bool AboutView::Fresh(GdkEventType type, guint32 time, double rootX, double rootY) {
  if (type == last_.type && time == last_.time && rootX == last_.x && rootY == last_.y)
    return false;
  last_ = {type, time, rootX, rootY};
  return true;
}

void AboutView::ToClient(double rootX, double rootY, int& x, int& y) {
  int ox = 0, oy = 0;
  window_.get_window()->get_origin(ox, oy);
  x = static_cast<int>(rootX) - ox;
  y = static_cast<int>(rootY) - oy;
}

// The box sees the mouse wherever no control takes it, in client pixels.
void AboutView::ForwardMouse() {
  window_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  window_.signal_button_press_event().connect([this](GdkEventButton* e) {
    if (e->type != GDK_BUTTON_PRESS || e->button != 1) return false;
    if (!Fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    ToClient(e->x_root, e->y_root, x, y);
    behaviour_.OnLButtonDown(*host_, x, y);
    return false;
  });
  window_.signal_button_release_event().connect([this](GdkEventButton* e) {
    if (e->button != 1 || !Fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    ToClient(e->x_root, e->y_root, x, y);
    behaviour_.OnLButtonUp(*host_, x, y);
    return false;
  });
  window_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    if (!Fresh(e->type, e->time, e->x_root, e->y_root)) return false;
    int x = 0, y = 0;
    ToClient(e->x_root, e->y_root, x, y);
    behaviour_.OnMouseMove(*host_, x, y);
    return false;
  });
}

void AboutView::Run() {
  window_.show_all();  // realised, so the mouse has its window before the first tick
  behaviour_.OnInitDialog(*host_);
  memoryValue_.set_text(behaviour_.physicalMemory);
  diskValue_.set_text(behaviour_.diskSpaceFree);
  ok_.grab_focus();
  window_.RunModal();
  // The splash picture is as large as a screen and shown in here once in a while: decoded again
  // the next time rather than kept while the game plays.
  GtkPictures::Shared().Forget(pic::kSplash);
}

void RunAboutDlg(Game& game, SystemInfo& info) {
  AboutView view(game, info);
  view.Run();
}

}  // namespace gv::gtk
