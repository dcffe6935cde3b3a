#pragma once
// The link to the writer: the byte primitives over the station's serial port, and the
// scrambled command block exchange that every operation starts with.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "station/operator.h"
#include "station/station.h"

namespace kvl {

class Link {
 public:
  // How often a failing error-clearing or purge call is retried, and how many write calls
  // in a row may move nothing, before the port counts as gone.
  static constexpr int kClearAttempts = 100;
  static constexpr int kWriteStallLimit = 50;

  Link(Station& station, Operator& op, Clock& clock);

  Station& station() { return station_; }
  Operator& op() { return op_; }
  Clock& clock() { return clock_; }

  // --- byte primitives ---
  bool ClearLineErrors();
  bool ConfigurePort();
  bool WaitWriterReady(int polls);
  // Writes n bytes in pieces of at most 3; returns the count written (n unless the port
  // failed, which sets LinkFailed).
  std::size_t WriteBlock(const std::uint8_t* data, std::size_t n);
  // Reads n bytes in pieces of at most 256; a piece that delivers nothing sets LinkFailed
  // and ends the read with the count so far.
  std::size_t ReadBlock(std::uint8_t* data, std::size_t n);
  // Zero-fills size bytes of buffer, then waits up to attempts reads for the first byte of
  // an n-byte reply and reads the rest in one go. No first byte sets LinkFailed.
  void ReadReply(std::uint8_t* buffer, std::size_t size, std::size_t n, int attempts);
  std::uint16_t ReadWord16();
  std::uint32_t ReadWord24();
  void Pause(int milliseconds);

  // --- command block exchange ---
  bool ExchangeBlock();
  bool LinkUp();
  void ReadRange(std::uint8_t operation, std::uint8_t* destination, std::size_t capacity,
                 std::uint32_t start, std::uint32_t end);
  void ReportVoltageFault();

  // True once the port reported that the device is gone, until the next link-up.
  bool PortLost() const { return portLost_; }
  // Shows the port-lost text again when the port was lost since the last link-up, so that
  // no later text of the operation (a result with "XXXX", a save failure) is the last word.
  void ShowPortLostLast();
  // An operation's failure: sets LinkFailed and shows text, unless the port was lost; the
  // port-lost text, shown once when the loss was noticed, then stays the last word, so the
  // operator is not sent after a second cause (a full disk, a wrong password).
  void Fail(const std::string& text);

 private:
  SerialPort* Port() { return station_.Port.get(); }
  void BusyFailure();
  void MarkPortLost();
  // True (LinkFailed set, the restart shown) when the bytes waiting on the port hold the
  // writer's reset announcement, which the purge of a link-up would otherwise discard.
  bool NoticeResetAnnouncement();

  Station& station_;
  Operator& op_;
  Clock& clock_;
  bool portLost_ = false;
  std::string lostText_;
};

}  // namespace kvl
