// Ids of the dialog controls and the fixed texts of the About box, shared by the resource
// script and the dialog procedures.
#pragma once

#define IDC_BELL_HOURS 1002
#define IDC_BELL_HALF_HOURS 1003
#define IDC_TICTAC 1004
#define IDC_BELL_QUARTERS 1005
#define IDC_CLOCK 1009
#define IDC_ABOUT 1010
#define IDC_MONITOR_OFF 1014
#define IDC_ABOUT_ICON 1019
#define IDC_MAKER_LINK 1021
#define IDC_SPONSOR_LINK 1022

#define LEGAL_NOTICE "Copyright (C) 2026 Talmori"
#define MAKER_LINK "www.talmori.example"
#define SPONSOR_LINK "www.orchardlane.example"
