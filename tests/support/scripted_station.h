#pragma once
// A station whose port is a ScriptedPort on a virtual clock with a scripted writer on it,
// map-backed controls and dialogs answered from queues: the common ground of the operation
// tests. The writer is marked found.
#include <memory>

#include "link/context.h"
#include "support/dialog_operator.h"
#include "support/fake_controls.h"
#include "support/scripted_port.h"
#include "support/writer_peer.h"

namespace kvl::test {

struct ScriptedStation {
  ScriptedStation() { station.WriterFound = true; }

  ScriptedPort* InstallPort() {
    auto owned = std::make_unique<ScriptedPort>(clock);
    ScriptedPort* raw = owned.get();
    station.Port = std::move(owned);
    return raw;
  }

  VirtualClock clock;
  Station station;
  DialogOperator op;
  FakeControls controls;
  Link link{station, op, clock};
  ScriptedPort* port = InstallPort();
  WriterPeer peer{*port};
  Context ctx{station, link, controls, op, {}};
};

}  // namespace kvl::test
