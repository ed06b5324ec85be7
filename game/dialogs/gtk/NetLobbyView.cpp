// The lobby on GTK: controls, colours and event forwarding; the rules live in CNetLobbyDlg.
#include "game/dialogs/gtk/NetLobbyView.h"

#include <glibmm/main.h>
#include <gtkmm/clipboard.h>

#include <random>

#include "game/dialogs/gtk/DarkColours.h"

namespace gv::gtk {

namespace {
// How often the lobby takes the network's news, as the window does in play.
constexpr int kLobbyPumpMs = 5;

// The lobby's caption is known once its behaviour has started.
std::string StartedCaption(CNetLobbyDlg& behaviour) {
  behaviour.OnInitDialog();
  return behaviour.caption;
}
}  // namespace

NetLobbyView::NetLobbyView(net::NetSession& session, const std::string& address,
                           PortMapping* mapping)
    : session_(session), behaviour_(session, address, mapping), dlg_(StartedCaption(behaviour_)) {
  Build();
}

NetLobbyView::~NetLobbyView() {
  pump_.disconnect();
  timer_.disconnect();
}

void NetLobbyView::Build() {
  ApplyDarkColours(dlg_, EditColour::Default);
  dlg_.get_style_context()->add_class("gv-serif");
  page_.set_border_width(12);
  addressLabel_.set_halign(Gtk::ALIGN_START);
  addressLabel_.set_selectable(true);
  // Friends in other homes: the router's outside address with a button that copies it, or why they
  // cannot join. Only the host that asks its router has the line.
  outsideLabel_.set_halign(Gtk::ALIGN_START);
  outsideLabel_.set_xalign(0);
  outsideLabel_.set_selectable(true);
  outsideLabel_.set_line_wrap(true);
  outsideLabel_.set_max_width_chars(60);
  copy_.set_tooltip_text("Copy the outside address, to send to friends in other homes");
  copy_.signal_clicked().connect([this] {
    if (!behaviour_.copyText.empty()) Gtk::Clipboard::get()->set_text(behaviour_.copyText);
  });
  outsideRow_.pack_start(outsideLabel_, Gtk::PACK_SHRINK);
  outsideRow_.pack_start(copy_, Gtk::PACK_SHRINK);
  status_.set_halign(Gtk::ALIGN_START);
  grid_.set_row_spacing(6);
  grid_.set_column_spacing(12);
  for (int w = 1; w <= 4; ++w) {
    colours_[w].set_halign(Gtk::ALIGN_START);
    colours_[w].get_style_context()->add_class("gv-dialog-text");
    who_[w].set_halign(Gtk::ALIGN_START);
    who_[w].set_xalign(0);
    who_[w].set_width_chars(30);
    computer_[w].set_label("Computer");
    computer_[w].signal_clicked().connect([this, w] { behaviour_.OnMakeComputer(w); });
    grid_.attach(colours_[w], 0, w);
    grid_.attach(who_[w], 1, w);
    grid_.attach(computer_[w], 2, w);
  }
  page_.pack_start(outsideRow_, Gtk::PACK_SHRINK);
  page_.pack_start(addressLabel_, Gtk::PACK_SHRINK);
  page_.pack_start(grid_, Gtk::PACK_SHRINK);
  page_.pack_start(status_, Gtk::PACK_SHRINK);
  dlg_.get_content_area()->pack_start(page_, Gtk::PACK_EXPAND_WIDGET);
  if (behaviour_.isHost) {
    start_ = dlg_.add_button("Start", Gtk::RESPONSE_OK);
    start_->set_can_default(true);
    start_->set_sensitive(false);
  }
  dlg_.add_button("Cancel", Gtk::RESPONSE_CANCEL);
}

void NetLobbyView::Show() {
  addressLabel_.set_text(behaviour_.addressText);
  outsideLabel_.set_text(behaviour_.outsideText);
  outsideRow_.set_visible(!behaviour_.outsideText.empty());
  copy_.set_visible(!behaviour_.copyText.empty());
  status_.set_text(behaviour_.status);
  for (int w = 1; w <= 4; ++w) {
    colours_[w].set_text(behaviour_.rows[w].colour);
    who_[w].set_text(behaviour_.rows[w].who);
    colours_[w].set_visible(behaviour_.rows[w].plays);
    who_[w].set_visible(behaviour_.rows[w].plays);
    computer_[w].set_visible(behaviour_.rows[w].canMakeComputer);
  }
  if (!start_) return;
  // Start takes Enter as soon as it may be pressed.
  if (behaviour_.startEnabled && !start_->get_sensitive()) {
    start_->set_sensitive(true);
    start_->grab_default();
    start_->grab_focus();
  } else if (!behaviour_.startEnabled) {
    start_->set_sensitive(false);
  }
}

bool NetLobbyView::OnTimer() {
  const bool open = behaviour_.OnTimer();
  Show();
  if (!open) dlg_.response(Gtk::RESPONSE_CLOSE);
  return open;
}

bool NetLobbyView::Run() {
  timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &NetLobbyView::OnTimer),
                                          CNetLobbyDlg::kTimerMs);
  // The network is heard far more often than the lobby is redrawn: a ping answered at once keeps
  // the round trip the host measures, and with it the input delay it chooses, the network's own
  // rather than the redraw's pace.
  pump_ = Glib::signal_timeout().connect(
      [this] {
        session_.Pump();
        return true;
      },
      kLobbyPumpMs);
  // The rows as the match has them before the window first shows: it is centred at that size.
  page_.show_all();
  Show();
  dlg_.show();
  for (;;) {
    const int response = dlg_.RunAsShown();
    if (response == Gtk::RESPONSE_OK) {
      std::random_device entropy;
      if (behaviour_.OnStart(entropy())) break;
      continue;
    }
    if (response == Gtk::RESPONSE_CLOSE) break;  // started (a client) or ended
    behaviour_.OnCancel();
    break;
  }
  pump_.disconnect();
  timer_.disconnect();
  return behaviour_.started;
}

}  // namespace gv::gtk
