// The process-wide skin state behind CPaintManagerUI's static operations.
#include "ui/PaintManagerUI.h"

#include "ui/SkinPackage.h"

namespace {

// One set of these values serves the whole process, so a change made for one window is seen by
// them all.
struct SkinState {
    HINSTANCE instance = nullptr;
    HINSTANCE resourceModule = nullptr;
    CDuiString resourcePath;
    // The name an archive opened in memory goes by.
    CDuiString resourceZipName;
};

// Built on the first call, so code that runs during static initialisation can already use it.
SkinState& Skin() {
    static SkinState state;
    return state;
}

}  // namespace

void CPaintManagerUI::SetInstance(HINSTANCE instance) { Skin().instance = instance; }

HINSTANCE CPaintManagerUI::GetInstance() { return Skin().instance; }

void CPaintManagerUI::SetResourceDll(HINSTANCE instance) { Skin().resourceModule = instance; }

HINSTANCE CPaintManagerUI::GetResourceDll() {
    // Without a resource module of its own, the program's instance serves; setting null brings
    // that fallback back.
    return Skin().resourceModule != nullptr ? Skin().resourceModule : Skin().instance;
}

CDuiString CPaintManagerUI::GetInstancePath() {
    wchar_t path[MAX_PATH] = {0};
    ::GetModuleFileNameW(GetInstance(), path, MAX_PATH);
    CDuiString folder(path);
    const int length = folder.GetLength();
    int cut = length;
    while (cut > 0 && folder.GetAt(cut - 1) != L'\\') --cut;
    return folder.Left(cut);
}

void CPaintManagerUI::SetResourcePath(const wchar_t* pStrPath) {
    CDuiString path(pStrPath);
    const int length = path.GetLength();
    // An empty path stays empty, since a lone backslash would mean the drive's root.
    if (length > 0 && path.GetAt(length - 1) != L'\\' && path.GetAt(length - 1) != L'/') path += L'\\';
    Skin().resourcePath = path;
}

const CDuiString& CPaintManagerUI::GetResourcePath() { return Skin().resourcePath; }

void CPaintManagerUI::SetResourceZip(const void* pVoid, unsigned int len) {
    // The package already open stays; a later call changes nothing.
    if (IsSkinPackageOpen()) return;
    Skin().resourceZipName = L"membuffer";
    OpenSkinPackage(pVoid, len);
}

bool CPaintManagerUI::IsResourceZipOpen() { return IsSkinPackageOpen(); }
