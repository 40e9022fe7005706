#pragma once

#include <vector>

#include "platform/AnsiString.h"
#include "platform/TextFile.h"

// What the user reads when a file cannot be read whole: Russian, in the ANSI code page, naming
// the file and the cause (an errno).

// A results file that cannot be opened, or whose reading failed part-way: it opens no window.
AnsiString ResultsFileNotReadMessage(const AnsiString& path, int error);

// Configuration files or templates that could not be read whole at start-up, each with its
// cause: the program goes on as if they were missing.
AnsiString FilesNotReadMessage(const std::vector<UnreadFile>& files);
