#pragma once
// The chip operations against the in-process virtual writer on the virtual clock: a station
// found on its port, map-backed controls, dialogs answered from queues, and the codes the
// writer received (from its trace). A port decorator can arm one of the writer's faults just
// before the link-up for a chosen code, to make that step fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/context.h"
#include "ops/run_operation.h"
#include "sim/sim_port.h"
#include "sim/virtual_writer.h"
#include "station/control_ids.h"
#include "support/dialog_operator.h"
#include "support/fake_controls.h"

namespace kvl::test {

using Bytes = std::vector<std::uint8_t>;

// Forwards to the writer's port; at each link-up (its queue request) arms the fault given
// for the code the command block is about to carry.
class FaultOnCodePort : public SerialPort {
 public:
  FaultOnCodePort(std::unique_ptr<SerialPort> inner, const Station& station,
                  VirtualWriter& writer)
      : inner_(std::move(inner)), station_(station), writer_(writer) {}

  std::map<int, Fault> faults;  // spent once each
  std::set<int> resets;         // the writer restarts just before these codes (once each)

  std::string Name() const override { return inner_->Name(); }
  bool SetupQueues(std::uint32_t in, std::uint32_t out) override {
    auto it = faults.find(station_.Block.Operation());
    if (it != faults.end()) {
      writer_.InjectFault(it->second);
      faults.erase(it);
    }
    if (resets.erase(station_.Block.Operation()) != 0) writer_.AnnounceReset();
    return inner_->SetupQueues(in, out);
  }
  bool ClearErrors() override { return inner_->ClearErrors(); }
  bool ClearBreak() override { return inner_->ClearBreak(); }
  bool Purge() override { return inner_->Purge(); }
  bool ApplyLineSettings() override { return inner_->ApplyLineSettings(); }
  void SetTimeouts(const CommTimeouts& t) override { inner_->SetTimeouts(t); }
  bool ClearRts() override { return inner_->ClearRts(); }
  bool DsrOn() override { return inner_->DsrOn(); }
  bool WaitTransmitted() override { return inner_->WaitTransmitted(); }
  IoResult Write(const std::uint8_t* d, std::size_t n) override { return inner_->Write(d, n); }
  IoResult Read(std::uint8_t* d, std::size_t n) override { return inner_->Read(d, n); }
  std::string TakePendingInput(std::size_t max) override { return inner_->TakePendingInput(max); }

 private:
  std::unique_ptr<SerialPort> inner_;
  const Station& station_;
  VirtualWriter& writer_;
};

class OpsSimTest : public ::testing::Test {
 protected:
  OpsSimTest() {
    auto port = std::make_unique<FaultOnCodePort>(std::make_unique<SimPort>(writer, clock),
                                                  station, writer);
    faultPort = port.get();
    station.Port = std::move(port);
    station.PortStarted = true;
    station.WriterFound = true;
    station.Block.WriteSignature();
    station.Block.SetChipType(kChipMtp);
    op.clock = &clock;
    writer.SetTraceSink([this](const std::string& line) {
      std::lock_guard lock(traceMutex);
      if (line.rfind("command ", 0) == 0) {
        codes.push_back(std::atoi(line.c_str() + 8));
        commands.push_back(line);
      }
    });
    std::string pattern = (std::filesystem::temp_directory_path() / "kvl-ops-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~OpsSimTest() override { std::filesystem::remove_all(dir); }

  // Runs an operation as the worker does.
  void Run(std::uint8_t code) {
    station.Block.SetOperation(code);
    RunOperation(ctx);
  }

  // The range, in the station and in the address boxes.
  void SetRange(std::uint32_t start, std::uint32_t end) { station.Range = {start, end}; }

  // A BIN file of image named in the path box.
  void NameBinFile(const Bytes& image) {
    const std::string path = (dir / "code.bin").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
    controls.SetText(id::kFilePath, path);
  }

  // The same code in the PC's buffer and in the writer's programmer memory over the range.
  void PutCodeEverywhere(const Bytes& image, std::uint32_t start) {
    std::copy(image.begin(), image.end(), station.CodeBuffer.begin() + start);
    writer.WithState([&](WriterState& s) {
      std::copy(image.begin(), image.end(), s.memory.begin() + start);
    });
    SetRange(start, start + static_cast<std::uint32_t>(image.size()) - 1);
  }

  void SetChipCells(std::uint32_t address, const Bytes& bytes) {
    writer.WithState([&](WriterState& s) {
      std::copy(bytes.begin(), bytes.end(), s.socket.cells.begin() + address);
    });
  }

  void DebugMode(bool on) { controls.SetChecked(id::kDebugMode, on); }

  std::vector<int> Codes() {
    std::lock_guard lock(traceMutex);
    return codes;
  }
  void ClearCodes() {
    std::lock_guard lock(traceMutex);
    codes.clear();
    commands.clear();
  }

  VirtualClock clock;
  VirtualWriter writer{clock};
  Station station;
  DialogOperator op;
  FakeControls controls;
  Link link{station, op, clock};
  Context ctx{station, link, controls, op, {}};
  FaultOnCodePort* faultPort = nullptr;
  std::filesystem::path dir;

  std::mutex traceMutex;
  std::vector<int> codes;             // operation codes the writer received, in order
  std::vector<std::string> commands;  // their decoded trace lines
};

inline Bytes Pattern(std::size_t n, unsigned seed) {
  Bytes b(n);
  unsigned x = seed * 2654435761u + 7;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

inline std::uint16_t Sum16(const Bytes& b) {
  unsigned s = 0;
  for (auto v : b) s += v;
  return static_cast<std::uint16_t>(s);
}

}  // namespace kvl::test
