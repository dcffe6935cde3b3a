#pragma once
// What the link label opens: the program's bundled manual when it can be found beside the
// program, in its installed documentation or in its source tree; the maker's address
// otherwise.
#include <QUrl>

namespace kvl {

QUrl LinkTarget();

}  // namespace kvl
