// Fuzz target: the record reader, the lines and the column-fit rule.
//
// The input is taken as the content of a release-point file. Every record
// must give a 55-character line that keeps every name byte. A record whose
// values its line shows exactly (recordShownExactly) is written back from its
// line as the same 49 bytes, and its line is stable through lireligne and
// formligne; any other record is not: its line is only a view of it, and the
// record itself is what must be kept. The same holds for a line formed from
// an arbitrary text.

#include "lieux.h"
#include "releasepoint.h"

#include <cmath>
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

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool lieuShownExactly(const Lieu &l)
{
    return columnShowsExactly(l.lat) && columnShowsExactly(l.est) && columnShowsExactly(l.ouest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList lines = linesFromRecords(bytes);
    check(lines.size() <= bytes.size() / kRecordSize);

    qsizetype out = 0;
    for (qsizetype in = 0; in + kRecordSize <= bytes.size(); in += kRecordSize) {
        const QByteArray record = bytes.mid(in, kRecordSize);
        if (record.startsWith(QByteArray(kNameLength, ' ')))
            continue; // blank names are the only records skipped
        check(out < lines.size());
        const QString &line = lines[out++];
        check(line.size() == kLineLength);
        check(firstUnencodableChar(line).isNull());

        // The name survives byte for byte whatever the values.
        const Lieu shown = lireligne(line);
        const QByteArray back = recordBytes(
            ReleasePoint::fromValues(shown.nom, shown.lat, shown.est, shown.ouest));
        check(back.size() == kRecordSize);
        check(back.left(kNameLength) == record.left(kNameLength));

        // The line gives the record back exactly when the rule says so.
        const bool exact = recordShownExactly(record);
        check(exact == (back == record));
        if (exact) {
            check(lineRoundTrip(line) == line);
            check(linesFromRecords(back) == QStringList{line});
        }
    }
    check(out == lines.size());

    // The same bytes as an arbitrary text given to lireligne: the line formed
    // from what it reads is stable when its values fit their columns.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                            bytes.size() / 2);
    const Lieu read = lireligne(text);
    const QString formed = formligne(read);
    check(formed.size() == kLineLength);
    if (lieuShownExactly(read)) {
        const Lieu again = lireligne(formed);
        check(sameBits(again.lat, read.lat) && sameBits(again.est, read.est)
              && sameBits(again.ouest, read.ouest));
        check(lineRoundTrip(formed) == formed);
    }
    QString unencodable;
    const QByteArray encoded = encodeName(text, &unencodable);
    check(firstUnencodableChar(text).isNull() == unencodable.isEmpty());
    if (unencodable.isEmpty())
        check(decodeName(encoded) == text);
    return 0;
}
