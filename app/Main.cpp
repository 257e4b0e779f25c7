// The program's entry point.
#include <windows.h>

#include <ole2.h>

#include "app/ClientConfig.h"
#include "ui/Markup.h"
#include "ui/PaintManagerUI.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ::CoInitialize(nullptr);
    ::OleInitialize(nullptr);
    CPaintManagerUI::SetInstance(instance);
    CPaintManagerUI::SetResourceDll(instance);

    CMarkup document;
    LoadConfigDocument(document, 104);
    ReadClientConfig(document, GetClientConfig());

    ::CoUninitialize();
    return 0;
}
