// The message of the day on the desktop: the CMotdDlg view, its start-up and Help menu entries, and
// the prompt for a password when the online server asks for one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/online/MotdDlg.h"
#include "platform/gtk/CurlTransport.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

// Shows `dialog` modally until "&Continue to Gorlids", Enter, Escape or the close box; `mapped` is
// called once it is on screen.
void RunMotdDlg(CMotdDlg& dialog, GtkPictures& pictures, const std::function<void()>& mapped = {});

// After the splash: unless `args` (without the program name) carry "Embedding" or "Automation",
// builds the message of the day (the three downloads run first) and shows it.
void ShowMessageOfTheDayAtStartup(const std::vector<std::string>& args, System& system,
                                  const std::function<void()>& mapped = {});
// The Help menu's "&Message of the day": builds it afresh and shows it.
void ShowMessageOfTheDay(System& system);

// "The server ... wants a user name and password": the two typed, or nothing on Cancel. The
// password field shows no characters.
std::optional<Credentials> AskServerPassword(const std::string& server);

}  // namespace gv::gtk
