/*
 * Wraps QFileDialog's static open and save choosers, converting the filter through ToQtFilter and
 * the chosen path to local 8-bit bytes with QFile::encodeName.
 */
#include "gui/file_dialogs.h"

#include <QFile>
#include <QFileDialog>

#include "gui/file_filter.h"

namespace kvl {
namespace {

std::optional<std::string> Chosen(const QString& path) {
  // A cancelled dialog returns an empty path, which is reported as no choice.
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

}  // namespace

std::optional<std::string> ChooseOpenFile(QWidget* owner, const std::string& filter) {
  return Chosen(QFileDialog::getOpenFileName(owner, QString(), QString(), ToQtFilter(filter)));
}

std::optional<std::string> ChooseSaveFile(QWidget* owner, const std::string& filter) {
  return Chosen(QFileDialog::getSaveFileName(owner, QString(), QString(), ToQtFilter(filter),
                                             nullptr, QFileDialog::DontConfirmOverwrite));
}

}  // namespace kvl
