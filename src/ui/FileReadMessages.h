#pragma once

#include "platform/AnsiString.h"

// What the user reads when a file cannot be read whole: Russian, in the ANSI code page, naming
// the file and the cause (an errno).

// A results file that cannot be opened, or whose reading failed part-way: it opens no window.
AnsiString ResultsFileNotReadMessage(const AnsiString& path, int error);
