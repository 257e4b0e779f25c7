#include "ui/ScopedWin.h"
