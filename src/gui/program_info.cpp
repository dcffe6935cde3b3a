#include "gui/program_info.h"

#include <cstdio>
#include <string_view>

#include "kvl_version.h"

namespace kvl {
namespace {

constexpr const char* kUsage =
    "Usage: kvlwriter [--virtual]\n"
    "The window of the KVL-V2.0A serial device programmer for Samsung S3C/S3P/S3F 4-bit and\n"
    "8-bit microcontrollers (serial MTP and OTP).\n"
    "\n"
    "Options:\n"
    "  --virtual   run on the built-in virtual writer: COM1 leads to it for this run only\n"
    "              and the remembered port is neither read nor saved\n"
    "  --help      print this help and end\n"
    "  --version   print the version and end\n"
    "\n"
    "Environment:\n"
    "  KVLWRITER_COM1..KVLWRITER_COM4   the device a port name leads to (e.g. /dev/ttyUSB0)\n"
    "  KVLWRITER_CONFIG_DIR             folder of the settings file kvlwriter.ini\n"
    "  KVLWRITER_TRACE                  record every byte crossing the port in this file\n";

}  // namespace

bool AnswerInfoRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return true;
    }
    if (arg == "--version") {
      std::printf("kvlwriter %s\n", KVL_VERSION);
      return true;
    }
  }
  return false;
}

}  // namespace kvl
