#pragma once
// Turns a filter string of the form "hex文件(*.hex)|*.hex|OBJ文件(*.*)|*.obj||" (pairs of
// description and ';'-separated patterns) into Qt's "hex文件 (*.hex *.HEX);;OBJ文件 (*.obj
// *.OBJ)". The patterns that really filter are the pattern parts; a parenthesis at the end
// of a description is replaced by them. Upper-case variants are added because Linux file
// names are case-sensitive.
#include <QString>
#include <string>

namespace kvl {

QString ToQtFilter(const std::string& filter);

}  // namespace kvl
