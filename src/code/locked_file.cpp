/*
 * Writes and reads locked code files. LockedFileOperation loads a source through the loader, then
 * writes the marker, a four-byte header and the code buffer's bytes scrambled with the confirmed
 * password into a replacing file that takes the output's place only on Commit. ReadLockedFile
 * reverses this: it checks the marker, unscrambles the stored length with the same password and
 * accepts the image only when its byte sum equals the header's checksum.
 */
#include "code/locked_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>

#include "code/address_range.h"
#include "code/code_loader.h"
#include "code/code_texts.h"
#include "code/hex_text.h"
#include "platform/replacing_file.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

// Scrambling restarts the key index at 0 for every chunk; because chunks start at multiples of 8,
// byte p+i still uses key[(p+i) % 8], matching ReadLockedFile's single pass over the whole image.
constexpr std::size_t kChunkSize = 8;
// The progress of a locked file's writing is reported once per this many bytes.
constexpr std::uint32_t kProgressEvery = 256;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint8_t KeySum(const LockKey& key) {
  // The sum is taken in unsigned int and cut to 8 bits, that is, modulo 256.
  return static_cast<std::uint8_t>(std::accumulate(key.begin(), key.end(), 0u));
}

// The key of locked files: the password last confirmed by the writer.
LockKey KeyOf(const Station& station) {
  LockKey key{};
  std::copy_n(station.PasswordBuffer.begin(), key.size(), key.begin());
  return key;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // HOME unset or empty falls back to the current directory ".".
  return home != nullptr && *home != '\0' ? std::string(home) : std::string(".");
}

// A write that could not be completed: the warning box, then "操作失败".
void ReportShortWrite(Context& ctx) {
  ctx.station.LinkFailed = true;
  ctx.op.MessageBox(text::kLockedWriteError, text::kLockedWriteErrorCaption, Icon::kWarning,
                    Buttons::kOk);
  ctx.op.SetStatusText(text::kOperationFailed);
}

}  // namespace

void LockImage(std::uint8_t* data, std::size_t n, const LockKey& key, std::uint16_t checksum) {
  const std::uint8_t s = KeySum(key);
  const std::uint8_t high = static_cast<std::uint8_t>(checksum >> 8);
  const std::uint8_t low = static_cast<std::uint8_t>(checksum);
  // Per byte: XOR with the checksum's low byte, add the key byte and key sum modulo 256, then XOR
  // with the high byte; UnlockImage undoes these steps in reverse order.
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t x = data[i] ^ low;
    x = static_cast<std::uint8_t>(x + key[i % kChunkSize] + s);
    data[i] = x ^ high;
  }
}

void UnlockImage(std::uint8_t* data, std::size_t n, const LockKey& key, std::uint16_t checksum) {
  const std::uint8_t s = KeySum(key);
  const std::uint8_t high = static_cast<std::uint8_t>(checksum >> 8);
  const std::uint8_t low = static_cast<std::uint8_t>(checksum);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t x = data[i] ^ high;
    x = static_cast<std::uint8_t>(x - s - key[i % kChunkSize]);
    data[i] = x ^ low;
  }
}

std::string LockedFilePath(const std::string& source, const std::string& directory) {
  const std::size_t slash = source.find_last_of('/');
  std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
  // Three characters are cut whatever they are: "/src/prog.hex" with "/home/u" gives
  // "/home/u/prog.kvl", and a name shorter than three characters becomes just "kvl".
  name = name.substr(0, name.size() < 3 ? 0 : name.size() - 3) + "kvl";
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::optional<std::uint32_t> ReadLockedFile(Context& ctx, const std::string& path,
                                            const PasswordCheck& checkPassword,
                                            std::vector<std::uint8_t>& image) {
  if (!checkPassword(ctx)) {
    ctx.station.LinkFailed = true;
    return std::nullopt;
  }
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    ReportLoadFailure(ctx, text::kOpenFileFailed);
    return std::nullopt;
  }
  std::array<std::uint8_t, kLockedMarker.size() + kLockedHeaderSize> head{};
  if (std::fread(head.data(), 1, head.size(), file.get()) != head.size() ||
      !std::equal(kLockedMarker.begin(), kLockedMarker.end(), head.begin())) {
    ReportLoadFailure(ctx, text::kUnknownCodeFile);
    return std::nullopt;
  }
  const std::uint8_t* header = head.data() + kLockedMarker.size();
  // Header bytes are checksum high, checksum low, end high and end low; the stored value is the
  // last address, so end bytes 1F FF give a length of 0x2000 (8192), and any length falls between
  // 1 and 65536.
  const auto checksum = static_cast<std::uint16_t>((header[0] << 8) | header[1]);
  const std::uint32_t length = ((std::uint32_t{header[2]} << 8) | header[3]) + 1;

  // Bytes missing at the end of a short file stay 0; the checksum then tells.
  std::vector<std::uint8_t> plain(length, 0);
  const std::size_t got = std::fread(plain.data(), 1, plain.size(), file.get());
  (void)got;
  // The key is the password just confirmed by checkPassword; the image is taken only when the
  // 16-bit byte sum of the unscrambled bytes equals the stored checksum.
  UnlockImage(plain.data(), plain.size(), KeyOf(ctx.station), checksum);
  const auto sum = static_cast<std::uint16_t>(std::accumulate(plain.begin(), plain.end(), 0u));
  if (sum != checksum) {
    ReportLoadFailure(ctx, text::kLockedChecksumError);
    return std::nullopt;
  }
  // A smaller image is grown with kErased bytes; bytes past length keep their earlier values.
  if (image.size() < kImageSize) image.resize(kImageSize, kErased);
  std::copy(plain.begin(), plain.end(), image.begin());
  return length;
}

void LockedFileOperation(Context& ctx, const PasswordCheck& checkPassword) {
  Station& station = ctx.station;
  if (!checkPassword(ctx)) return;
  station.LinkFailed = false;

  // The dialog's answer is not examined: the path box is used with whatever it holds.
  ChooseCodeFile(ctx);
  const std::string source = ctx.controls.Text(id::kFilePath).substr(0, 1023);
  if (source.empty()) {
    ctx.op.SetStatusText(text::kNoSourceFile);
    return;
  }
  if (LowerExtension(source) == ".kvl") {
    ReportLoadFailure(ctx, text::kSourceAlreadyLocked);
    return;
  }
  const std::string output = LockedFilePath(source, HomeDirectory());
  // A source whose name ends in "kvl" without a dot maps onto itself in the home folder.
  std::error_code error;
  // equivalent gives false, with error set, when either path does not exist, so a not-yet-existing
  // output passes here.
  if (std::filesystem::equivalent(source, output, error)) {
    ReportLoadFailure(ctx, text::kLockedWouldReplaceSource);
    return;
  }
  if (std::filesystem::exists(output, error) &&
      ctx.op.MessageBox(text::kReplaceLockedQuestion + output + text::kReplaceLockedQuestionEnd,
                        text::kReplaceLockedCaption, Icon::kQuestion,
                        Buttons::kYesNo) != Answer::kYes) {
    ctx.op.SetStatusText(text::kLockedNotReplaced);
    return;
  }

  ctx.op.SetStatusText(text::kLockingFile);
  station.LinkFailed = false;
  // The locked bytes come from the code buffer after this load; a LinkFailed set on the way ends
  // the operation before the output is touched.
  LoadCodeFile(ctx, checkPassword);
  if (station.LinkFailed) return;

  // The locked copy replaces an earlier one only when it was written whole.
  ReplacingFile file(output);
  if (!file.Ok()) {
    station.LinkFailed = true;
    ctx.op.SetStatusText(text::kCreateLockedFailed);
    ctx.op.SetStatusText(text::kOperationFailed);
    return;
  }
  const std::uint32_t end = station.Range.end;
  // The checksum covers addresses 0 to end, the same end + 1 bytes the loop writes; the header
  // keeps only end's low 16 bits.
  const std::uint16_t checksum = BufferChecksum(station.CodeBuffer, 0, end);
  const std::uint8_t header[kLockedHeaderSize] = {
      static_cast<std::uint8_t>(checksum >> 8), static_cast<std::uint8_t>(checksum),
      static_cast<std::uint8_t>(end >> 8), static_cast<std::uint8_t>(end)};
  if (!file.Write(kLockedMarker.data(), kLockedMarker.size()) ||
      !file.Write(header, sizeof header)) {
    ReportShortWrite(ctx);
    return;
  }
  const LockKey key = KeyOf(station);
  const ProgressScope progress(ctx.op);
  for (std::uint32_t p = 0; p <= end; p += kChunkSize) {
    ctx.op.SetStatusText(text::kWritingLockedAt + FormatHex(p, 5));
    // The last chunk may be short: end = 0x0FFC gives p = 0x0FF8 and n = 5.
    const std::size_t n = std::min<std::size_t>(kChunkSize, end - p + 1);
    // Progress is reported at each 256-byte boundary and at the last chunk: with end = 0x1FFF the
    // last p is 0x1FF8, n = 8 and p + n = 0x2000 > end.
    if (p % kProgressEvery == 0 || p + n > end) ctx.op.ReportProgress({"lock-file", p + n, end + 1});
    std::uint8_t chunk[kChunkSize];
    std::copy_n(station.CodeBuffer.begin() + p, n, chunk);
    LockImage(chunk, n, key, checksum);
    if (!file.Write(chunk, n)) {
      ReportShortWrite(ctx);
      return;
    }
  }
  // A failed flush loses the file's tail: report it like a short write.
  if (!file.Commit()) {
    ReportShortWrite(ctx);
    return;
  }
  ctx.op.SetStatusText(text::kLockedFileDone + output);
}

}  // namespace kvl
