// buffer-sum: the checksum of the PC's code buffer over the address range, as the window
// computes it for its checksum box; needs no writer.
#include "cli/command.h"
#include "code/address_range.h"
#include "code/hex_text.h"

namespace kvl::cli {

CliCommand BufferSumCommand() {
  return {"buffer-sum", "代码缓冲区检查和 (the PC code buffer's checksum over the range; no writer)",
          nullptr, [](CliSession& session, const CommandArguments&) {
            if (const int ready = session.StartWithoutLink(); ready != kExitOk) return ready;
            Station& station = session.station();
            ReadAddressEdits(station, session.panel());
            const AddressRange range = station.Range;
            const std::string sum =
                FormatHex(BufferChecksum(station.CodeBuffer, range.start, range.end), 4);
            session.Result()
                .Add("start", FormatHex(range.start, 4))
                .Add("end", FormatHex(range.end, 4))
                .Add("checksum", sum);
            session.op().ShowResult("缓冲区检查和 =  " + sum + "  (" + FormatHex(range.start, 5) +
                                    "~" + FormatHex(range.end, 5) + ")");
            return kExitOk;
          }};
}

}  // namespace kvl::cli
