// kvlwriter-sim: the virtual writer on a pseudo-terminal, for trying the program without
// the hardware. Prints the device to open, serves until quit, SIGINT or SIGTERM, and takes
// run-time commands on standard input and from an optional control file or fifo.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "sim/pty_server.h"
#include "sim/sim_console.h"
#include "sim/virtual_writer.h"
#include "kvl_version.h"

namespace {

using namespace kvl;

// Lines arriving in pieces on one descriptor.
struct LineSource {
  int fd = -1;
  bool regularFile = false;  // polled for appended lines instead of waited on
  bool createdFifo = false;  // made by us, so removed at exit
  std::string pending;

  // Reads what is there; returns false at end of input (for a regular file: never).
  bool ReadLines(std::vector<std::string>& lines) {
    char buffer[1024];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        pending.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      const bool eof = n == 0 && !regularFile;
      for (std::size_t at; (at = pending.find('\n')) != std::string::npos;) {
        lines.push_back(pending.substr(0, at));
        pending.erase(0, at + 1);
      }
      return !eof;
    }
  }
};

bool OpenControl(const std::string& path, LineSource& source, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
      *error = "cannot create the control fifo " + path;
      return false;
    }
    source.createdFifo = true;
    ::stat(path.c_str(), &st);
  }
  // A fifo is opened for reading and writing so that it never reports end of input when a
  // writer closes it.
  const bool fifo = S_ISFIFO(st.st_mode);
  source.fd = ::open(path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (source.fd < 0) {
    *error = "cannot open the control file " + path;
    return false;
  }
  source.regularFile = !fifo;
  if (source.regularFile) ::lseek(source.fd, 0, SEEK_END);  // only lines added from now on
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "kvlwriter-sim: a virtual KVL-V2.0A writer on a pseudo-terminal.\n"
      "It prints the device to open; point the program's COM1 at it, e.g.\n"
      "  KVLWRITER_COM1=/dev/pts/7 kvlwriter   (or use --link to get a fixed path)\n\n" +
      ConsoleHelp()};
  app.get_formatter()->column_width(34);
  app.set_version_flag("--version", std::string("kvlwriter-sim ") + KVL_VERSION);
  std::string linkPath;
  std::string statePath;
  std::string controlPath;
  std::string chipSizeText;
  bool realistic = false;
  bool trace = false;
  app.add_option("--link", linkPath, "Also place a symbolic link to the device at PATH")
      ->type_name("PATH");
  app.add_option("--state", statePath,
                 "Keep the writer's whole state in FILE: loaded at start when present, "
                 "saved at exit and on 'save'")
      ->type_name("FILE");
  app.add_flag("--realistic", realistic,
               "Plausible working times and output paced at 38400 baud (default: instant)");
  app.add_option("--chip-size", chipSizeText,
                 "Size of the chip in the socket: bytes, 0x hex or with K/M (default 64K)")
      ->type_name("SIZE");
  app.add_flag("--trace", trace,
               "Print every command (decoded, secret masked) and stream to standard error");
  app.add_option("--control", controlPath,
                 "Also take run-time commands from FILE: a fifo (created when missing) or a "
                 "regular file to which lines are appended")
      ->type_name("FILE");
  CLI11_PARSE(app, argc, argv);

  std::uint32_t chipSize = kDefaultChipSize;
  if (!chipSizeText.empty() &&
      (!ParseConsoleNumber(chipSizeText, &chipSize) || chipSize == 0 || chipSize > kMaxChipSize)) {
    std::cerr << "kvlwriter-sim: --chip-size must be between 1 and 1M bytes\n";
    return 2;
  }

  WriterState loaded;
  bool haveState = false;
  if (!statePath.empty() && ::access(statePath.c_str(), F_OK) == 0) {
    // A folder or a fifo is no state file: reading one would abort or wait for ever.
    struct stat info {};
    if (::stat(statePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      std::cerr << "kvlwriter-sim: --state " << statePath << " is not a regular file\n";
      return 2;
    }
    // The whole state (memory, master chip, socket chip) is a few MiB at most.
    if (info.st_size > (64 << 20)) {
      std::cerr << "kvlwriter-sim: --state " << statePath << " is far too large for a state file\n";
      return 2;
    }
    std::string error;
    if (!LoadWriterState(loaded, statePath, &error)) {
      std::cerr << "kvlwriter-sim: " << error << "\n";
      return 1;
    }
    haveState = true;
    if (chipSizeText.empty()) chipSize = static_cast<std::uint32_t>(loaded.socket.size());
  }

  RealClock clock;
  VirtualWriter writer(clock, realistic ? TimingProfile::kRealistic : TimingProfile::kInstant,
                       chipSize);
  if (haveState) {
    writer.SetState(loaded);
    if (loaded.socket.size() != chipSize) {
      writer.InsertChip(loaded.socket.kind);
      std::cout << "socket chip replaced by a blank one of " << chipSize << " bytes\n";
    }
  }
  std::mutex printMutex;
  if (trace) {
    writer.SetTraceSink([&printMutex](const std::string& line) {
      std::lock_guard lock(printMutex);
      std::cerr << "trace: " << line << std::endl;
    });
  }

  auto save = [&]() {
    if (statePath.empty()) return std::string("no --state file given; nothing saved");
    std::string error;
    return SaveWriterState(writer.State(), statePath, &error) ? "state saved to " + statePath
                                                             : "save failed: " + error;
  };

  // SIGINT and SIGTERM arrive on a descriptor, so the loop below ends cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

  std::string error;
  // A writer told to vanish ends the whole process at once, as a pulled cable or a crash
  // would: its pseudo-terminal closes under the PC, and the link path is left dangling.
  auto server = PtyWriterServer::Start(writer, linkPath, &error,
                                       [] { ::kill(::getpid(), SIGKILL); });
  if (!server) {
    std::cerr << "kvlwriter-sim: " << error << "\n";
    return 1;
  }
  LineSource control;
  if (!controlPath.empty() && !OpenControl(controlPath, control, &error)) {
    std::cerr << "kvlwriter-sim: " << error << "\n";
    return 1;
  }
  {
    std::lock_guard lock(printMutex);
    std::cout << "kvlwriter-sim: virtual writer on " << server->DevicePath() << "\n"
              << "  start the program with KVLWRITER_COM1=" << server->DevicePath()
              << " and click COM1; type 'help' for commands" << std::endl;
  }

  LineSource input;
  input.fd = STDIN_FILENO;
  ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
  bool stdinOpen = true;
  bool quit = false;
  while (!quit) {
    std::vector<pollfd> fds{{signalFd, POLLIN, 0}};
    if (stdinOpen) fds.push_back({STDIN_FILENO, POLLIN, 0});
    if (control.fd >= 0 && !control.regularFile) fds.push_back({control.fd, POLLIN, 0});
    const int timeout = control.regularFile ? 200 : -1;
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) break;  // SIGINT or SIGTERM

    std::vector<std::string> lines;
    if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) stdinOpen = input.ReadLines(lines);
    if (control.fd >= 0) control.ReadLines(lines);
    for (const std::string& line : lines) {
      ConsoleOutcome outcome = RunConsoleCommand(writer, line);
      std::string reply = outcome.reply;
      if (outcome.save) reply = save();
      std::lock_guard lock(printMutex);
      if (!reply.empty()) std::cout << reply << (reply.back() == '\n' ? "" : "\n") << std::flush;
      if (outcome.quit) {
        quit = true;
        break;
      }
    }
  }
  server->Stop();
  if (!statePath.empty()) std::cout << save() << std::endl;
  if (control.fd >= 0) ::close(control.fd);
  if (control.createdFifo) ::unlink(controlPath.c_str());
  return 0;
}
