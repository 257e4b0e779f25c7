// Functions of system libraries that the program needs only after its first
// window shows (the notification icon, the shell's open command, the
// tooltips' common controls, the accessibility library that screen readers
// ask through). Importing them would load those libraries and run their
// start-up before the entry point, on the way to the login window's first
// paint; bound at their first call, they cost nothing until
// then. A library once loaded stays for the process, so a function found
// can be kept.
#pragma once

#include <windows.h>

// The named function of the system library, or null where the library or
// the function is missing. Only names of system libraries: the loader finds
// those in the system's own folders (known libraries, or the side-by-side
// version the manifest asks for), never beside the program.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    const HMODULE module = ::LoadLibraryW(library);
    if (module == nullptr) return nullptr;
    // Through a plain function pointer: FARPROC is a different function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}
