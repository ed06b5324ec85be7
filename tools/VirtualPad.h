// A virtual gamepad with a game controller's buttons and axes, plugged into SDL's joystick layer of
// this process (SDL's virtual pads live in the process that makes them), for the headless matches
// of the tests and of netplay_peer. SDL's joysticks must be started first (gtk::GamePads::Start).
#pragma once

#include <SDL.h>

namespace gv {

struct VirtualPad {
  VirtualPad() {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  }
  ~VirtualPad() { Unplug(); }
  void Unplug() {
    if (!joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // A press and its release: the pads' next read sees the press.
  void Press(int button) {
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, button, 0);
  }
  SDL_JoystickID Id() const { return joystick ? SDL_JoystickInstanceID(joystick) : -1; }

  SDL_Joystick* joystick = nullptr;
};

}  // namespace gv
