#pragma once
// The operation password check that guards reading code out of the writer and the locked
// files. The configuration layer supplies the real one (CheckPassword: the dialog, then the
// writer's confirmation); tests pass their own. It returns true when the writer accepted
// the password, which is then in station.PasswordBuffer; on false it has shown its own
// message and the calling operation stops.
#include <functional>

#include "link/context.h"

namespace kvl {

using PasswordCheck = std::function<bool(Context&)>;

}  // namespace kvl
