// The editor's own texts: window title, menu, boxes and the Help and About dialogs.
#pragma once

namespace gvedit::text {

inline constexpr const char* kProgramTitle = "Gorlids Vrakka LevEdit";
inline constexpr const char* kUntitled = "Untitled";

inline constexpr const char* kHelpTitle = "GVedit Help";
inline constexpr const char* kHelp1 =
    "GVedit allows you to make Gorlids Vrakka levels with ease.  Just point and click to the spot "
    "where you want to place a barier.  Right click to remove the barrier.";
inline constexpr const char* kHelp2 =
    "NOTE: Barriers cannot be placed on the border for obvious reasons.  You cannot place objects "
    "on, or around player start positions.  AND PLEASE do not enclose an area where food could "
    "get trapped from the player.";

inline constexpr const char* kAboutTitle = "About GVedit";
inline constexpr const char* kAboutVersion = "Gorlids Vrakka LevEdit V1.00";
inline constexpr const char* kAbout2 =
    "This program was used to make all the levels for Gorlids Vrakka";
inline constexpr const char* kAboutCredit = "Brought to Linux by the Gorlids Vrakka team";

inline constexpr const char* kOpenTitle = "Open GV Level File";
inline constexpr const char* kSaveTitle = "Save As";
inline constexpr const char* kLevelFilter = "GV Levels(.gor) ";
inline constexpr const char* kAllFilter = "All Files *.*";

}  // namespace gvedit::text
