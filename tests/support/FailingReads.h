#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/System.h"

// For the life of the object, the reads of files (their paths as the system names it) fail with
// error once afterBytes of it have been read, as on a failing disk or a dropped network share.
class FailingReads {
 public:
  FailingReads(const std::string& systemPath, std::size_t afterBytes, int error)
      : FailingReads(std::vector<std::string>{systemPath}, afterBytes, error) {}
  FailingReads(const std::vector<std::string>& systemPaths, std::size_t afterBytes, int error) {
    for (const std::string& path : systemPaths) FailReadsForTesting(path, afterBytes, error);
  }
  ~FailingReads() { StopFailingReadsForTesting(); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};
