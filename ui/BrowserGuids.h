// Interface and command-group ids of the browser's document host that the
// import libraries of every compiler do not carry; the values are the
// documented ones.
#pragma once

#include <guiddef.h>

extern const IID kIidCustomDoc;
extern const IID kIidDownloadManager;
// The download manager is asked for as a service under the same id.
extern const GUID kSidDownloadManager;
extern const GUID kCgidDocHostCommandHandler;
