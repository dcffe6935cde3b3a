#include "code/code_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "code/address_range.h"
#include "code/code_texts.h"
#include "code/hex_records.h"
#include "code/hex_text.h"
#include "code/locked_file.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

constexpr std::size_t kMaxPathChars = 1023;
// 1 MiB of data takes under 3 MiB of record text; anything far beyond is no code file and
// is not read into memory.
constexpr std::size_t kMaxHexTextBytes = 64u << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The size of an open regular file, or nothing for anything else (a directory, a pipe).
std::optional<std::size_t> RegularFileSize(std::FILE* f) {
  struct stat info {};
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::size_t>(info.st_size);
}

// Raw image: the file's bytes from address 0 on, the rest erased.
std::optional<std::uint32_t> LoadBin(Context& ctx, const std::string& path,
                                     std::vector<std::uint8_t>& image) {
  File file(std::fopen(path.c_str(), "rb"));
  std::optional<std::size_t> size = file ? RegularFileSize(file.get()) : std::nullopt;
  if (!size) {
    ReportLoadFailure(ctx, text::kOpenFileFailed);
    return std::nullopt;
  }
  if (*size > kImageSize) {
    ReportLoadFailure(ctx, text::kBinTooLarge);
    return std::nullopt;
  }
  image.assign(kImageSize, kErased);
  if (std::fread(image.data(), 1, *size, file.get()) != *size) {
    ReportLoadFailure(ctx, text::kOpenFileFailed);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(*size);
}

// Intel HEX / OBJ text: the whole file is read at once and parsed in place.
std::optional<std::uint32_t> LoadHex(Context& ctx, const std::string& path,
                                     std::vector<std::uint8_t>& image, LoadNotes& notes) {
  File file(std::fopen(path.c_str(), "rb"));
  std::optional<std::size_t> size = file ? RegularFileSize(file.get()) : std::nullopt;
  if (size && *size > kMaxHexTextBytes) {
    ReportLoadFailure(ctx, text::kHexTooLarge);
    return std::nullopt;
  }
  std::string content;
  if (size) {
    content.resize(*size);
    if (std::fread(content.data(), 1, *size, file.get()) != *size) size.reset();
  }
  if (!size) {
    ReportLoadFailure(ctx, text::kOpenHexFailed);
    return std::nullopt;
  }
  file.reset();
  ctx.op.SetStatusText(text::kLoadingCodeFile);
  image.assign(kImageSize, kErased);
  HexReadResult read = ReadHexRecords(content, image.data(), image.size());
  notes = std::move(read.notes);
  switch (read.status) {
    case HexReadStatus::kOk:
      return read.length;
    case HexReadStatus::kChecksumError:
      ReportLoadFailure(ctx, text::kRecordChecksumError);
      return std::nullopt;
    case HexReadStatus::kOutOfRange:
      ReportLoadFailure(ctx, text::kHexOutOfRange);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string LowerExtension(const std::string& path) {
  std::string ext = path.substr(path.size() < 4 ? 0 : path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return ext;
}

void ReportLoadFailure(Context& ctx, const char* text) {
  ctx.station.LinkFailed = true;
  ctx.op.SetStatusText(text);
}

bool ChooseCodeFile(Context& ctx) {
  std::optional<std::string> path = ctx.op.ChooseFileToOpen(text::kOpenFileFilter);
  if (!path) return false;
  ctx.controls.SetText(id::kFilePath, *path);
  return true;
}

void LoadCodeFile(Context& ctx, const PasswordCheck& checkPassword) {
  std::vector<std::uint8_t> scratch;
  LoadCodeFile(ctx, checkPassword, scratch);
}

void LoadCodeFile(Context& ctx, const PasswordCheck& checkPassword,
                  std::vector<std::uint8_t>& scratch) {
  Station& station = ctx.station;
  station.LinkFailed = false;
  station.LastLoadNotes = {};
  const std::string path = ctx.controls.Text(id::kFilePath).substr(0, kMaxPathChars);
  if (path.empty()) {
    ReportLoadFailure(ctx, text::kNoCodeFile);
    return;
  }

  // A fifo would block the open and a device or folder has no code in it: only a regular
  // file is opened.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    ReportLoadFailure(ctx, (text::kNotARegularFile + path).c_str());
    return;
  }

  // The file is read into a scratch image; the buffer changes only when the load succeeds.
  std::vector<std::uint8_t>& image = scratch;
  std::optional<std::uint32_t> length;
  LoadNotes notes;
  const std::string ext = LowerExtension(path);
  if (ext == ".bin") {
    length = LoadBin(ctx, path, image);
  } else if (ext == ".kvl") {
    image = station.CodeBuffer;
    length = ReadLockedFile(ctx, path, checkPassword, image);
  } else {
    length = LoadHex(ctx, path, image, notes);
  }
  if (!length) return;
  if (*length == 0) {
    ReportLoadFailure(ctx, text::kNoValidCode);
    return;
  }

  std::copy(image.begin(), image.end(), station.CodeBuffer.begin());
  station.LastLoadNotes = std::move(notes);
  const std::uint32_t end = (*length - 1) & 0xFFFF;
  station.Range = AddressRange{0, end};
  station.LinkFailed = false;
  ctx.op.SetStatusText(text::kLoadSucceeded);
  ctx.controls.SetText(id::kStartAddress, "0000");
  ctx.controls.SetText(id::kEndAddress, FormatHex(end, 4));
  ctx.controls.SetText(id::kChecksum, FormatHex(BufferChecksum(station.CodeBuffer, 0, end), 4));
}

}  // namespace kvl
