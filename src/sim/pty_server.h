#pragma once
// The real-time driver of the virtual writer: a pseudo-terminal whose slave side the
// program opens like a serial port. A thread of its own reads whatever the PC writes at
// once (a pty cannot slow the sender) and writes each byte of the writer's output when the
// writer says it has arrived, so with the realistic profile the line runs at 38400 baud,
// 11 bits per byte. The writer's clock must be a real clock.
//
// Usable in-process: the program's --virtual mode starts one, opens SlavePath() with the
// ordinary POSIX port, and stops it (or lets the destructor stop it) at exit.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "sim/virtual_writer.h"

namespace kvl {

class PtyWriterServer {
 public:
  // Opens a pty in raw mode and starts serving. linkPath, when not empty, becomes a
  // symbolic link to the slave device (an existing symlink there is replaced; any other
  // file there is an error). Null on failure, with the reason in error. onVanish, when
  // given, runs on the serving thread once a vanished writer's last bytes are on the line
  // (kvlwriter-sim ends its process there); without it a vanished writer only goes quiet.
  static std::unique_ptr<PtyWriterServer> Start(VirtualWriter& writer,
                                                const std::string& linkPath,
                                                std::string* error,
                                                std::function<void()> onVanish = {});
  ~PtyWriterServer();  // stops, joins, closes the pty and removes the symlink
  PtyWriterServer(const PtyWriterServer&) = delete;
  PtyWriterServer& operator=(const PtyWriterServer&) = delete;

  // The device to open, e.g. /dev/pts/7.
  const std::string& SlavePath() const { return slavePath_; }
  // The symlink, or empty.
  const std::string& LinkPath() const { return linkPath_; }
  // The path to print for the user: the symlink when there is one, else the slave.
  const std::string& DevicePath() const { return linkPath_.empty() ? slavePath_ : linkPath_; }
  bool Running() const { return running_; }
  // Stops serving and joins the thread; idempotent.
  void Stop();

 private:
  PtyWriterServer(VirtualWriter& writer, int masterFd, int slaveFd, int wakeFd,
                  std::string slavePath, std::string linkPath);
  void Serve();
  void Wake();

  VirtualWriter& writer_;
  int masterFd_;
  int slaveFd_;  // held open so that the master never sees a hang-up between PC sessions
  int wakeFd_;   // eventfd: stop requests and new output
  std::string slavePath_;
  std::string linkPath_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::function<void()> onVanish_;
  std::thread thread_;
};

}  // namespace kvl
