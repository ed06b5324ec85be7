// How large the game's windows are drawn: the window scale (the toolkit's, every window N times
// larger, pictures copied pixel for pixel) and whether the picture screens fill the screen.
#pragma once

#include <gdk/gdk.h>

#include <functional>

namespace gv::gtk {

// The largest window the game shows, in its own pixels: the large arena under the menu bar.
inline constexpr int kLargestWindowWidth = 800, kLargestWindowHeight = 585;

// The largest scale from 1 to `wanted` at which a window of `width` x `height` fits a work area of
// `areaWidth` x `areaHeight` screen pixels; 1 when none does.
int FitScale(int wanted, int areaWidth, int areaHeight, int width, int height);

// The primary monitor's work area in screen pixels (false: no display to ask).
bool WorkArea(int& width, int& height);

// Every window of the program at `scale` from now on (X only; false where it cannot be set).
bool SetWindowScale(int scale);
int WindowScale();

// Whether the picture screens (main menu, pause, Fatality...) open fullscreen.
void SetPictureScreensFullscreen(bool on);
bool PictureScreensFullscreen();
// `changed` runs whenever that changes (an open picture screen follows it) until forgotten by the
// number this gives.
int FollowPictureScreensFullscreen(std::function<void()> changed);
void ForgetPictureScreensFullscreen(int follower);

// What F11 does wherever the game has the keyboard: the main window sets it (null: nothing).
void SetFullscreenSwitch(std::function<void()> flip);
// For a key press: F11, with a switch set, runs the switch and is taken (true); any other key is
// left alone.
bool TakeFullscreenKey(const GdkEventKey* event);

}  // namespace gv::gtk
