// Choosing a file's format by the suffix of its name. Each kind of file has
// one table of its suffixes (lower case) and their formats; a path's suffix
// is looked up in it with letter case ignored.
//
// Uses QtCore at most.
#pragma once

#include <QFileInfo>
#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <optional>

template <typename Format>
struct SuffixFormat {
    const char *suffix; // without the dot, lower case
    Format format;
};

// The format the table gives the suffix of `path`; none for another suffix.
template <typename Format, std::size_t N>
std::optional<Format> formatOfSuffix(const QString &path, const SuffixFormat<Format> (&table)[N])
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const SuffixFormat<Format> &entry : table) {
        if (suffix == QLatin1String(entry.suffix))
            return entry.format;
    }
    return std::nullopt;
}
