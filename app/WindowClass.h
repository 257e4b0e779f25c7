// The window class of every window of the program, shown nowhere: the
// login window, its web panel and the game window all register it.
#pragma once

constexpr wchar_t kClientWindowClass[] = L"Quilvar";
