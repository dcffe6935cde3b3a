/*
 * Builds the list of serial devices under a root folder. By-id links are read first and resolved
 * to their device nodes. Then /dev is scanned for USB adapters and for ttyS ports that have a
 * UART, and each device is merged into a single entry. Real places every path under the root and
 * resolves links, so the COM1..COM4 mappings and the access check compare and probe the same file.
 */
#include "platform/port_lister.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/port_names.h"

namespace kvl {
namespace fs = std::filesystem;
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<std::string> SortedNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable folder sets ec and gives an empty list instead of throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string AccessProblemText(int e) {
  // Zero means the open would succeed, so there is no problem text.
  if (e == 0) return "";
  if (e == EACCES || e == EPERM) {
    return "无权打开 (请将当前用户加入 dialout 组: sudo usermod -aG dialout $USER, 然后重新登录)";
  }
  return std::string("无法打开: ") + std::strerror(e);
}

PortLister::PortLister(std::string root, AccessCheck access)
    : root_(std::move(root)), access_(std::move(access)) {
  if (!access_) {
    access_ = [](const std::string& path) {
      // access(2) reports failure through errno; the lambda hands that value back, and 0 on
      // success.
      return ::access(path.c_str(), R_OK | W_OK) == 0 ? 0 : errno;
    };
  }
}

std::string DeviceRootFromEnvironment() {
  const char* root = std::getenv("KVLWRITER_DEV_ROOT");
  // An empty variable counts as unset.
  return root != nullptr && *root != '\0' ? root : "/";
}

std::string PortLister::OnThisMachine(const std::string& path) const {
  // With root /tmp/x, /dev/ttyUSB0 becomes /tmp/x/dev/ttyUSB0.
  return root_ == "/" ? path : (fs::path(root_) / fs::path(path).relative_path()).string();
}

std::string PortLister::Real(const std::string& path) const {
  std::error_code ec;
  // A path that already leads into the root (a mapping saved from a moved root) stays.
  const fs::path rooted = fs::path(path).lexically_normal();
  fs::path rootPath = fs::path(root_).lexically_normal();
  // A trailing slash leaves an empty last component, which would stop the component match below.
  if (!rootPath.has_filename()) rootPath = rootPath.parent_path();  // "/tmp/x/" is "/tmp/x"
  // True when the root's components open the path, as for root /tmp/x and path /tmp/x/dev/ttyS0. A
  // root of / never counts, so there every path is joined under it.
  const bool inside = root_ != "/" &&
                      std::mismatch(rootPath.begin(), rootPath.end(), rooted.begin(), rooted.end())
                              .first == rootPath.end();
  const fs::path under = inside ? rooted : fs::path(root_) / fs::path(path).relative_path();
  const fs::path real = fs::weakly_canonical(under, ec);
  // If canonicalising fails, the normalised path under the root still gives callers a string to
  // compare.
  return ec ? under.lexically_normal().string() : real.string();
}

std::vector<FoundPort> PortLister::List(const SettingsFile* settings) const {
  std::vector<FoundPort> found;
  const fs::path root(root_);
  // Returns the entry already made for a device or appends one, so a device reached by several
  // links, or also seen in /dev, is listed once.
  auto entryFor = [&](const std::string& device) -> FoundPort& {
    auto it = std::find_if(found.begin(), found.end(),
                           [&](const FoundPort& p) { return p.device == device; });
    if (it != found.end()) return *it;
    found.push_back(FoundPort{device, {}, {}, {}});
    return found.back();
  };

  const std::string byId = "/dev/serial/by-id";
  for (const std::string& name : SortedNames(fs::path(Real(byId)))) {
    const std::string link = byId + "/" + name;
    if (!fs::exists(Real(link))) continue;  // a link left behind by an adapter pulled out
    // udev links name the device node beside them ("../../ttyUSB0"): that is the device.
    std::error_code ec;
    // The link itself is read under the root rather than through Real, which would follow it.
    const fs::path target = fs::read_symlink(root / fs::path(link).relative_path(), ec);
    if (ec) continue;
    const fs::path device =
        target.is_absolute() ? target : (fs::path(byId) / target).lexically_normal();
    entryFor(device.string()).byIdNames.push_back(link);
  }
  for (const std::string& name : SortedNames(root / "dev")) {
    const bool usb = StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
    bool uart = false;
    if (StartsWith(name, "ttyS")) {
      // An on-board port exists as a device whether or not there is a UART behind it; the
      // kernel's type of the port is 0 when there is none.
      std::ifstream type(root / "sys/class/tty" / name / "type");
      int kind = 0;
      // A missing or unreadable type file leaves uart false.
      uart = static_cast<bool>(type >> kind) && kind != 0;
    }
    if (usb || uart) entryFor("/dev/" + name);
  }

  for (FoundPort& port : found) {
    const std::string real = Real(port.device);
    for (int n = 1; n <= 4; ++n) {
      const std::string com = "COM" + std::to_string(n);
      // Both sides go through Real, so a COM mapped to a by-id link, or to another link of the
      // same node, still matches.
      if (Real(DevicePathFor(com, settings)) == real) port.comNames.push_back(com);
    }
    // The check runs on the resolved path under the root, the file an open would reach.
    port.accessProblem = AccessProblemText(access_(real));
  }
  return found;
}

}  // namespace kvl
