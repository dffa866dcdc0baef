// Fuzz target: the record reader and the line round trip.
//
// The input is taken as the content of a release-point file. Every record
// must give a 55-character line; writing the lines back must keep every name
// byte; reading the rewritten records must give each line passed once through
// lireligne and formligne, and that pass must be stable.

#include "lieux.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString lineRoundTrip(const QString &line)
{
    return formligne(lireligne(line));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList lines = linesFromRecords(bytes);
    check(lines.size() <= bytes.size() / kRecordSize);

    // Names survive byte for byte, blank names are the only records skipped.
    const QByteArray rewritten = recordsFromLines(lines);
    check(rewritten.size() == lines.size() * kRecordSize);
    qsizetype out = 0;
    for (qsizetype in = 0; in + kRecordSize <= bytes.size(); in += kRecordSize) {
        const QByteArray name = bytes.mid(in, kNameLength);
        if (name == QByteArray(kNameLength, ' '))
            continue;
        check(rewritten.mid(out * kRecordSize, kNameLength) == name);
        ++out;
    }
    check(out == lines.size());

    // One pass through a lieu settles a line; the rewritten file reads back as
    // the settled lines.
    const QStringList reread = linesFromRecords(rewritten);
    check(reread.size() == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        check(lines[i].size() == kLineLength);
        const QString settled = lineRoundTrip(lines[i]);
        check(settled.size() == kLineLength);
        check(lineRoundTrip(settled) == settled);
        check(reread[i] == settled);
        check(firstUnencodableChar(lines[i]).isNull());
    }

    // The same bytes as an arbitrary text given to lireligne.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                            bytes.size() / 2);
    const QString settled = lineRoundTrip(text);
    check(settled.size() == kLineLength);
    check(lineRoundTrip(settled) == settled);
    QString unencodable;
    const QByteArray encoded = encodeName(text, &unencodable);
    check(firstUnencodableChar(text).isNull() == unencodable.isEmpty());
    if (unencodable.isEmpty())
        check(decodeName(encoded) == text);
    return 0;
}
