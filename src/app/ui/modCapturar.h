#pragma once
// The mouse watch of the inactivity control: an application-wide event filter that resets
// the inactivity count at every mouse message of the program (any window, title bar included).
#include <QObject>

// Installs the watch when `limite` is above 0. Installing twice keeps one watch.
void InstalarHookRaton(long limite);
// Removes the watch when `limite` is above 0; removing a watch that is not there does nothing.
void QuitarHookRaton(long limite);
// Whether the watch is installed (tests).
bool HookRatonInstalado();

