/*
 * Builds a Station whose code buffer and transmit image both start fully erased.
 */
#include "station/station.h"

#include <algorithm>

namespace kvl {

Station::Station() : CodeBuffer(kImageSize, kErased), TransmitImage(kImageSize, kErased) {}

}  // namespace kvl
