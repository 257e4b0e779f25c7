// The process-wide skin state behind CPaintManagerUI's static operations.
#include "ui/PaintManagerUI.h"

namespace {

struct SkinState {
    HINSTANCE instance = nullptr;
    HINSTANCE resourceModule = nullptr;
};

SkinState& Skin() {
    static SkinState state;
    return state;
}

}  // namespace

void CPaintManagerUI::SetInstance(HINSTANCE instance) { Skin().instance = instance; }

HINSTANCE CPaintManagerUI::GetInstance() { return Skin().instance; }

void CPaintManagerUI::SetResourceDll(HINSTANCE instance) { Skin().resourceModule = instance; }

HINSTANCE CPaintManagerUI::GetResourceDll() {
    return Skin().resourceModule != nullptr ? Skin().resourceModule : Skin().instance;
}
