// The texts of the calculations (std::string, UTF-8) as Qt strings.
#pragma once

#include <QString>

#include <string>

inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}
