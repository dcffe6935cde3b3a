/*
 * Takes one short look at the port for the writer's unprompted restart announcement and, when it
 * is found, resets the station's download state and tells the operator.
 */
#include "link/reset_listener.h"

#include <array>
#include <cstring>

namespace kvl {
void RunResetListener(Context& ctx, const std::function<void()>& readConfiguration) {
  Station& st = ctx.station;
  if (!st.Port) return;
  if (!st.Port->SetupQueues(1024, 1024)) {
    st.Port.reset();
    return;
  }
  st.Port->SetTimeouts(timeouts::kLinkSetup);
  // Saved so that a read finding nothing does not leave the LinkFailed that ReadReply sets for a
  // missing first byte.
  const bool linkFailedBefore = st.LinkFailed;

  std::array<std::uint8_t, 16> buffer{};
  ctx.link.ReadReply(buffer.data(), buffer.size(), 11, 5);
  // The announcement counts only with the zero behind it: exactly 11 bytes arrived.
  if (std::memcmp(buffer.data(), kResetAnnouncement, std::strlen(kResetAnnouncement) + 1) != 0) {
    st.LinkFailed = linkFailedBefore;
    return;
  }
  st.WriterFound = true;
  // Set so that no operation runs on while the writer's memory is empty.
  st.LinkFailed = true;
  st.FillCodeBuffer();
  ctx.op.SetStatusText(kResetNoticeText);
  st.CodeDownloaded = false;
  ctx.RefreshCommandBlock();
  if (readConfiguration) readConfiguration();
}

}  // namespace kvl
