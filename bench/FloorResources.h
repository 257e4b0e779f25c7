// The floor program's one resource, shared by its resource script and code.
#pragma once

#define FLOOR_LOGIN_PICTURE 1
