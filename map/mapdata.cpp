// The map's data (see mapdata.h).
#include "mapdata.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Decodes the map's binary format into coast, border and land lines, and serves the built-in map
// once per run. decodeMapData checks the eight-byte header, reads a section count, then for each
// section a kind, two scales, two translations and a line count, and for each line a point count
// followed by zigzag-encoded deltas of integer x and y. Each point becomes lon = x·scale[0] +
// translate[0] and lat = y·scale[1] + translate[1]. Reader is a bounds-checked cursor over the
// bytes, and any short read, bad value or trailing byte refuses the whole input with a French
// reason. worldMap decodes the resource on first use, and worldCoast indexes that map's land
// lines.
const QByteArray kMagic("PVMAP\0\0\1", 8);

enum Kind : quint8 { Coast = 1, Border = 2, Land = 3 };

// A read either copies the bytes and advances, or, when too few remain, sets the failed flag and
// returns false without moving.
class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : m_data(reinterpret_cast<const unsigned char *>(bytes.constData()))
        , m_size(size_t(bytes.size()))
    {
    }
    bool atEnd() const { return m_pos == m_size; }
    bool failed() const { return m_failed; }

    bool bytes(void *out, size_t n)
    {
        // Written as a subtraction so that m_pos + n cannot overflow; m_pos never passes m_size.
        if (m_size - m_pos < n)
            return fail();
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    bool u8(quint8 *v) { return bytes(v, 1); }
    // Little-endian whatever the host: bytes 02 01 00 00 give 258.
    bool u32(quint32 *v)
    {
        unsigned char b[4];
        if (!bytes(b, 4))
            return false;
        *v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
        return true;
    }
    bool f64(double *v)
    {
        unsigned char b[8];
        if (!bytes(b, 8))
            return false;
        quint64 bits = 0;
        // The eight bytes are taken little-endian into a bit pattern and copied into the double,
        // so the value keeps every bit.
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | b[i];
        std::memcpy(v, &bits, 8);
        return true;
    }
    // LEB128, at most 64 bits.
    bool varuint(quint64 *v)
    {
        quint64 value = 0;
        // At most ten bytes (shifts 0 to 63); a tenth byte that still has its high bit set fails.
        // For example, AC 02 gives 0x2C | 2 << 7 = 300.
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_pos >= m_size)
                return fail();
            const unsigned char b = m_data[m_pos++];
            value |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                *v = value;
                return true;
            }
        }
        return fail();
    }
    bool zigzag(qint64 *v)
    {
        quint64 u = 0;
        if (!varuint(&u))
            return false;
        *v = qint64(u >> 1) ^ -qint64(u & 1);
        return true;
    }
    size_t remaining() const { return m_size - m_pos; }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }
    const unsigned char *m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

MapDataReading refused(const QString &why)
{
    MapDataReading r;
    r.error = QStringLiteral("Les données de la carte sont illisibles : %1.").arg(why);
    return r;
}

} // namespace

MapDataReading decodeMapData(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMagic))
        return refused(QStringLiteral("l’en-tête n’est pas celui attendu"));
    Reader in(bytes);
    char magic[8];
    // The header was already matched by startsWith, so this read only steps past it.
    in.bytes(magic, 8);
    quint32 sections = 0;
    if (!in.u32(&sections))
        return refused(QStringLiteral("le nombre de sections manque"));

    MapDataReading r;
    for (quint32 s = 0; s < sections; ++s) {
        quint8 kind = 0;
        double scale[2], translate[2];
        if (!in.u8(&kind) || !in.f64(&scale[0]) || !in.f64(&scale[1]) || !in.f64(&translate[0])
            || !in.f64(&translate[1]))
            return refused(QStringLiteral("une section est coupée"));
        if (kind != Coast && kind != Border && kind != Land)
            return refused(QStringLiteral("une section est d’un genre inconnu (%1)").arg(kind));
        for (double v : {scale[0], scale[1], translate[0], translate[1]}) {
            if (!std::isfinite(v))
                return refused(QStringLiteral("une section a une échelle qui n’est pas un nombre"));
        }
        // Several sections of one kind append to the same list.
        std::vector<geo::GeoRing> &target = kind == Coast ? r.data.coasts
            : kind == Border                              ? r.data.borders
                                                          : r.data.land;
        quint64 lines = 0;
        if (!in.varuint(&lines))
            return refused(QStringLiteral("une section est coupée"));
        // Each line takes three bytes at least: no count can be believed beyond that.
        if (lines > in.remaining() / 3)
            return refused(QStringLiteral("une section annonce plus de lignes qu’il n’y a d’octets"));
        target.reserve(target.size() + lines);
        for (quint64 l = 0; l < lines; ++l) {
            quint64 count = 0;
            if (!in.varuint(&count))
                return refused(QStringLiteral("une ligne est coupée"));
            if (count < 2)
                return refused(QStringLiteral("une ligne a moins de deux points"));
            // Each point takes two varints of at least one byte each, so a count above half the
            // remaining bytes cannot be true.
            if (count > in.remaining() / 2)
                return refused(QStringLiteral("une ligne annonce plus de points qu’il n’y a d’octets"));
            geo::GeoRing line;
            line.reserve(count);
            qint64 x = 0, y = 0;
            for (quint64 p = 0; p < count; ++p) {
                qint64 dx = 0, dy = 0;
                if (!in.zigzag(&dx) || !in.zigzag(&dy))
                    return refused(QStringLiteral("une ligne est coupée"));
                // Wrapping, not overflowing, on a hostile input: the position's
                // check refuses what comes of it.
                x = qint64(quint64(x) + quint64(dx));
                y = qint64(quint64(y) + quint64(dy));
                const geo::GeoPosition position{double(y) * scale[1] + translate[1],
                                                double(x) * scale[0] + translate[0]};
                // Written as negated comparisons so that a NaN position is refused too.
                if (!(std::fabs(position.lat) <= 90.0) || !(std::fabs(position.lon) <= 180.0))
                    return refused(QStringLiteral("un point est hors du globe"));
                line.push_back(position);
            }
            target.push_back(std::move(line));
        }
    }
    // Bytes left after the last section refuse the whole input, even though every section was
    // read.
    if (!in.atEnd())
        return refused(QStringLiteral("des octets restent après la dernière section"));
    r.ok = true;
    return r;
}

const MapData &worldMap()
{
    // Initialised once, on the first call. A missing resource or refused data gives an empty
    // MapData, and no reason is kept.
    static const MapData map = [] {
        QFile file(QStringLiteral(":/pelvaro/map.bin"));
        if (!file.open(QIODevice::ReadOnly))
            return MapData();
        MapDataReading r = decodeMapData(file.readAll());
        return r.ok ? std::move(r.data) : MapData();
    }();
    return map;
}

const geo::CoastIndex &worldCoast()
{
    // Built on the first call from worldMap's land lines; an empty map gives an index over no
    // lines.
    static const geo::CoastIndex index(worldMap().land);
    return index;
}
