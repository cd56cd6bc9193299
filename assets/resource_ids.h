// Ids of the dialog controls and the fixed texts of the About box, shared by the resource
// script and the dialog procedures.
#pragma once
#include "about_links.h" // MAKER_LINK and SPONSOR_LINK, set when the build is configured

#define IDC_BELL_HOURS 1002
#define IDC_BELL_HALF_HOURS 1003
#define IDC_TICTAC 1004
#define IDC_BELL_QUARTERS 1005
#define IDC_CLOCK 1009
#define IDC_ABOUT 1010
#define IDC_MONITOR_OFF 1014
#define IDC_ABOUT_ICON 1019
#define IDC_QUIET_HOURS 1030
#define IDC_QUIET_FROM 1031
#define IDC_QUIET_UNTIL 1032
#define IDC_VOLUME 1033
#define IDC_VOLUME_VALUE 1034
#define IDC_NIGHT_DIM 1035
#define IDC_NIGHT_BRIGHTNESS 1036
#define IDC_NIGHT_BRIGHTNESS_VALUE 1037
#define IDC_NIGHT_WARM 1038
#define IDC_NIGHT_BRIGHTNESS_LABEL 1039
#define IDC_MONITORS 1040
#define IDC_KEEP_PROPORTIONS 1041
#define IDC_MONITOR_ENTRIES 1042
#define IDC_PIXEL_SHIFT 1043
#define IDC_SAVE_FAILED 1044
#define IDC_MAKER_LINK 1021
#define IDC_SPONSOR_LINK 1022

#define LEGAL_NOTICE "Copyright (C) 2026 Talmori"
