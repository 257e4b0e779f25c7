// The ids of the executable's resources and of its menu commands: read by
// the resource script and by the code alike, so the two cannot drift apart.
// Plain #defines, as the resource compiler understands nothing else.
#ifndef CORVANTH_SKIN_RESOURCE_H
#define CORVANTH_SKIN_RESOURCE_H

// The skin package, resource type "ZIPRES".
#define IDR_SKIN_PACKAGE 101
// The program's icon group.
#define IDI_APP_ICON 103
// The configuration document, resource type "XML".
#define IDR_CONFIG_DOCUMENT 104
// The notification-area icon's menu and its two commands.
#define IDR_TRAYMENU 105
#define ID_SHOW_GAME 40006
#define ID_EXIT_GAME 40007
// The version resource (RT_VERSION): Windows reads it under id 1 only.
#define IDR_VERSION_INFO 1

#endif
