/*
 * Returns the first README.md found beside the program, in the installed doc directory one level
 * up or, when built with KVL_SOURCE_DIR, in the source tree. If none exists as a file, it returns
 * an https URL built from text::kMakerWebAddress.
 */
#include "gui/link_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/app_texts.h"

namespace kvl {

QUrl LinkTarget() {
  const QString appDir = QCoreApplication::applicationDirPath();
  QStringList candidates = {
      appDir + QStringLiteral("/README.md"),
      appDir + QStringLiteral("/../share/doc/kvlwriter/README.md"),
  };
#ifdef KVL_SOURCE_DIR
  candidates << QStringLiteral(KVL_SOURCE_DIR "/README.md");
#endif
  for (const QString& path : candidates) {
    QFileInfo info(path);
    // The canonical path resolves the "/../" of the installed candidate and any links before the
    // URL is made.
    if (info.isFile()) return QUrl::fromLocalFile(info.canonicalFilePath());
  }
  return QUrl(QStringLiteral("https://") +
              QString::fromUtf8(text::kMakerWebAddress.data(),
                                static_cast<qsizetype>(text::kMakerWebAddress.size())));
}

}  // namespace kvl
