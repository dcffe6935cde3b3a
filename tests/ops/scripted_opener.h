#pragma once
// A port opener for start-up and detection tests: each open hands out a scripted port with
// a scripted writer behind it, or fails when no writer is attached. It records when each
// open happened on the virtual clock.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/port_names.h"
#include "support/block_peer.h"

namespace kvl::test {

class PeerPort : public ScriptedPort {
 public:
  PeerPort(VirtualClock& clock, std::string name) : ScriptedPort(clock, std::move(name)) {}
  BlockPeer peer{*this};
};

class ScriptedOpener : public PortOpener {
 public:
  explicit ScriptedOpener(VirtualClock& clock) : clock_(clock) {}

  bool writerAttached = true;
  std::string openError;  // what a failed open says, when anything
  std::deque<Bytes> answers;  // handed to the next port opened
  std::vector<std::chrono::microseconds> openedAt;
  std::vector<std::string> names;
  PeerPort* last = nullptr;

  std::unique_ptr<SerialPort> Open(const std::string& portName, std::string* error) override {
    openedAt.push_back(clock_.Now());
    names.push_back(portName);
    if (!writerAttached) {
      if (error != nullptr) *error = openError;
      return nullptr;
    }
    auto port = std::make_unique<PeerPort>(clock_, portName);
    port->peer.answers = std::move(answers);
    answers.clear();
    last = port.get();
    return port;
  }

 private:
  VirtualClock& clock_;
};

// The writer's answer to operation 37.
inline Bytes ConfigurationAnswer(std::uint8_t voltages, std::uint8_t options, std::uint8_t flags,
                                 std::uint32_t counter = 7) {
  const Bytes ok = ToBytes("OK");
  return Cat({ok, ok, Raw({0, voltages, options}), ok, Raw({flags}), ok,
              Raw({0, 0, 0xF0, 0, 0, 1, 1}), ok,
              Raw({0, 0, static_cast<int>(counter), 0, 0x27, 0x10}), ok});
}

}  // namespace kvl::test
