// SDL's controller events to pad actions.
#include "platform/gtk/GamePads.h"

#include <SDL.h>
#include <glib.h>

#include <set>

namespace gv::gtk {

GamePads::~GamePads() {
  if (source_) g_source_remove(source_);
  for (auto& [id, controller] : open_)
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::Start() {
  if (started_) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The game's window, not SDL's, has the focus: pads are read whichever window is in front.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  started_ = true;
  Poll();
  return true;
}

void GamePads::Poll() {
  if (!started_) return;
  SDL_PumpEvents();
  bool changed = false;
  std::set<int> moved;
  SDL_Event events[32];
  for (;;) {
    const int n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                 SDL_CONTROLLERDEVICEREMAPPED);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      const SDL_Event& e = events[i];
      switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
          SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
          if (!c) break;
          const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          if (open_.count(id)) {
            SDL_GameControllerClose(c);
            break;
          }
          open_[id] = c;
          char guid[64] = {};
          SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(c)), guid,
                                    sizeof guid);
          const char* name = SDL_GameControllerName(c);
          steering_.Added(id, guid, name ? name : "Gamepad");
          changed = true;
          break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
          auto found = open_.find(e.cdevice.which);
          if (found == open_.end()) break;
          SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
          open_.erase(found);
          steering_.Removed(e.cdevice.which);
          changed = true;
          break;
        }
        case SDL_CONTROLLERBUTTONDOWN: {
          const PadAction a = steering_.Button(e.cbutton.which, e.cbutton.button);
          if (a.kind != PadAction::None && act_) act_(e.cbutton.which, a);
          break;
        }
        case SDL_CONTROLLERAXISMOTION:
          steering_.SetAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
          if (e.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY) moved.insert(e.caxis.which);
          break;
        default:
          break;
      }
    }
  }
  // A stick is judged once per read, both axes moved: a stick let go from a slant does not turn
  // the worm on its way back.
  for (int id : moved) {
    const PadAction a = steering_.Stick(id);
    if (a.kind != PadAction::None && act_ && open_.count(id)) act_(id, a);
  }
  // Nothing else reads SDL's events (the joystick layer's own, the audio devices'): dropped, so
  // its queue never fills.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (changed && changed_) changed_();
  Schedule();
}

void GamePads::Schedule() {
  const unsigned want = open_.empty() ? kPeriodWithoutPads : kPeriodWithPads;
  if (source_ && want == period_) return;
  if (source_) g_source_remove(source_);
  period_ = want;
  source_ = g_timeout_add(period_, &GamePads::OnTimeout, this);
}

int GamePads::OnTimeout(void* self) {
  auto* pads = static_cast<GamePads*>(self);
  const unsigned before = pads->source_;
  pads->Poll();
  // Poll made a new source when the period changed: this one ends.
  return pads->source_ == before ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace gv::gtk
