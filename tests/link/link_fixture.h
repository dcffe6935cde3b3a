#pragma once
// A station whose port is a ScriptedPort on a virtual clock, with a Link over it.
#include <gtest/gtest.h>

#include "link/link.h"
#include "support/recording_operator.h"
#include "support/scripted_port.h"

namespace kvl::test {

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    auto owned = std::make_unique<ScriptedPort>(clock, "COM3");
    port = owned.get();
    station.Port = std::move(owned);
  }
  std::int64_t ElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now()).count();
  }

  VirtualClock clock;
  Station station;
  RecordingOperator op;
  Link link{station, op, clock};
  ScriptedPort* port = nullptr;
};

}  // namespace kvl::test
