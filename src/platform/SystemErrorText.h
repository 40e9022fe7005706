#pragma once

#include "platform/AnsiString.h"

// A system error (an errno) in the user's words: the ones met when a file is read or written
// in Russian, the rest as the system words them. In the ANSI code page.
AnsiString SystemErrorText(int error);
