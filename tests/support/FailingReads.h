#pragma once

#include <cstddef>
#include <string>

#include "platform/System.h"

// For the life of the object, the reads of a file (its path as the system names it) fail with
// error once afterBytes of it have been read, as on a failing disk or a dropped network share.
class FailingReads {
 public:
  FailingReads(const std::string& systemPath, std::size_t afterBytes, int error) {
    FailReadsForTesting(systemPath, afterBytes, error);
  }
  ~FailingReads() { StopFailingReadsForTesting(); }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;
};
