/*
 * Walks the '|'-separated parts two at a time as a description and its patterns, builds one Qt
 * entry per pair and joins the entries with ";;".
 */
#include "gui/file_filter.h"

#include <QStringList>

namespace kvl {
namespace {

QString PatternsOf(const QString& part) {
  QStringList patterns;
  for (const QString& p : part.split(u';', Qt::SkipEmptyParts)) {
    QString pattern = p.trimmed();
    if (pattern.isEmpty()) continue;
    patterns << pattern;
    QString upper = pattern.toUpper();
    // Example: "*.hex;*.obj" gives "*.hex *.HEX *.obj *.OBJ"; a pattern that is already upper case
    // is not repeated.
    if (upper != pattern) patterns << upper;
  }
  return patterns.join(u' ');
}

QString DescriptionOf(const QString& part) {
  QString description = part.trimmed();
  if (description.endsWith(u')')) {
    qsizetype open = description.lastIndexOf(u'(');
    if (open >= 0) description = description.left(open).trimmed();
  }
  return description;
}

}  // namespace

QString ToQtFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split(u'|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // A pair whose patterns are all blank is skipped, and an odd part left over at the end is
    // never read because of the loop bound.
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;  // the closing "||"
    QString patterns = PatternsOf(parts[i + 1]);
    if (patterns.isEmpty()) continue;
    entries << QStringLiteral("%1 (%2)").arg(DescriptionOf(parts[i]), patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace kvl
