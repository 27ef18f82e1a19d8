"""Distress-beacon messages: BCH correction, identity and position texts;
part of the second reading."""

from reference_text import fmt_int, hex_value


# ---------------------------------------------------------------- beacon

def _syndrome_table(count, gen, top):
    t, v = [], 1
    for _ in range(count):
        t.append(v)
        v <<= 1
        if v & (1 << top):
            v ^= gen
    return t


BCH1_TABLE = _syndrome_table(82, 0x26D9E3, 21)
BCH2_TABLE = _syndrome_table(38, 0x1539, 12)


def _first_index(table):
    first = {}
    for j, v in enumerate(table):
        first.setdefault(v, j)
    return first


BCH1_FIRST = _first_index(BCH1_TABLE)
BCH2_FIRST = _first_index(BCH2_TABLE)


def _poly_mod(value, nbits, gen, glen):
    for p in range(nbits - 1, glen - 2, -1):
        if value >> p & 1:
            value ^= gen << (p - glen + 1)
    return value


def _get_bits(bits, first, count):
    v = 0
    for p in range(first, first + count):
        v = v << 1 | bits[p]
    return v


def correct_message(msg):
    """Both BCH codewords matched against single-bit syndrome sums, in place.
    msg is a list of 128 bits, buffer bit p at index p."""
    s1 = _poly_mod(_get_bits(msg, 0, 82), 82, 0x26D9E3, 22)
    if s1:
        hit = None
        for i in range(-1, 82):
            vi = BCH1_TABLE[i] if i >= 0 else 0
            for k in range(-1, 82):
                vk = vi ^ (BCH1_TABLE[k] if k >= 0 else 0)
                j = BCH1_FIRST.get(s1 ^ vk)
                if j is not None:
                    hit = (i, k, j)
                    break
            if hit:
                break
        if hit:
            i, k, j = hit
            msg[81 - j] ^= 1
            if k >= 0:
                msg[81 - k] ^= 1
            if i >= 0:
                msg[81 - i] ^= 1
    if msg[0] == 0:
        return
    s2 = _poly_mod(_get_bits(msg, 82, 38), 38, 0x1539, 13)
    if s2:
        for k in range(-1, 38):
            vk = BCH2_TABLE[k] if k >= 0 else 0
            j = BCH2_FIRST.get(s2 ^ vk)
            if j is not None:
                msg[119 - j] ^= 1
                if k >= 0:
                    msg[119 - k] ^= 1
                return


STANDARD_LOCATION = {2, 3, 4, 5, 6, 7, 12, 14}
NATIONAL_LOCATION = {8, 10, 11, 15}
RLS_ELT_DT = {9, 13}
# Message bit where the default position bits begin, and those bits.
DEFAULT_POSITION = (
    (STANDARD_LOCATION, 65, "0" + "1" * 9 + "0" + "1" * 10),
    (NATIONAL_LOCATION, 59, "0" + "1" * 7 + "0" * 5 + "0" + "1" * 8 + "0" * 5),
    (RLS_ELT_DT, 67, "0" + "1" * 8 + "0" + "1" * 9),
)


def beacon_identity(msg):
    ident = msg[1:61]                      # message bits 26..85
    if msg[1] == 0:
        code = _get_bits(msg, 12, 4)
        for codes, first, bits in DEFAULT_POSITION:
            if code in codes:
                at = first - 26
                ident[at:at + len(bits)] = [int(b) for b in bits]
                break
    return "15HexID:" + "%015X" % _get_bits(ident, 0, 60)


def _axis(value, letter_pos, letter_neg, deg_hi, offset):
    """Coarse position plus offset, in whole seconds, as letter and d/m/s."""
    coarse_sign = value >> deg_hi & 1
    deg = value >> 2 & ((1 << (deg_hi - 2)) - 1)
    quarters = value & 3
    total = deg * 3600 + quarters * 15 * 60
    off = (offset >> 4 & 0x1F) * 60 + (offset & 0x0F) * 4
    total += off if offset >> 9 & 1 else -off
    letter = letter_neg if coarse_sign else letter_pos
    if total < 0:
        letter = letter_pos if coarse_sign else letter_neg
        total = -total
    return letter, total // 3600, total % 3600 // 60, total % 60


def beacon_position(b):
    if (b[0] & 0xC0) != 0x80 or (b[1] & 0x0F) not in STANDARD_LOCATION:
        return b""
    lat = ((b[5] * 256 + b[6]) >> 6) & 0x3FF
    lon = ((b[6] * 256 + b[7]) >> 3) & 0x7FF
    lat_off = ((b[11] * 256 + b[12]) >> 6) & 0x3FF
    lon_off = ((b[12] * 256 + b[13]) >> 4) & 0x3FF
    if lat == 0x1FF or lon == 0x3FF or lat_off == 0x20F or lon_off == 0x20F:
        return b"POS:N--.--'--\",E---.--'--\""
    la = _axis(lat, "N", "S", 9, lat_off)
    lo = _axis(lon, "E", "W", 10, lon_off)
    return ("POS:%s%s.%s'%s\",%s%s.%s'%s\"" % (
        la[0], fmt_int(la[1], 2), fmt_int(la[2], 2), fmt_int(la[3], 2),
        lo[0], fmt_int(lo[1], 3), fmt_int(lo[2], 2), fmt_int(lo[3], 2))).encode()


def beacon_info(digits):
    """Identity and position texts of the 30 hexadecimal digits of a message."""
    data = [hex_value(digits[2 * n:2 * n + 2], 0) for n in range(15)] + [0]
    msg = [data[p // 8] >> (7 - p % 8) & 1 for p in range(128)]
    correct_message(msg)
    fixed = [_get_bits(msg, 8 * n, 8) for n in range(16)]
    return beacon_identity(msg).encode(), beacon_position(fixed)
