"""Numbers, date-times and cell texts of the receiver's records, as the
program's text services make them; part of the second reading."""

import datetime
import math
import re

BYTES_PER_DAY = 6635520000
EPOCH_ORDINAL = datetime.date(1899, 12, 30).toordinal()


class BadDate(Exception):
    """An event record's date and time cannot be read."""


# ---------------------------------------------------------------- numbers

def _cut_at_zero(text):
    z = text.find(b"\0")
    return text if z < 0 else text[:z]


_DEC = re.compile(rb" *([+-]?)([0-9]+)")
_HEX = re.compile(rb"[0-9A-Fa-f]+")


def dec_value(text, default=0):
    """Decimal text: leading blanks, a sign, digits; a zero byte ends it."""
    m = _DEC.fullmatch(_cut_at_zero(text))
    if not m:
        return default
    v = int(m.group(2))
    if m.group(1) == b"-":
        v = -v
    return v if -2**31 <= v < 2**31 else default


def hex_value(text, default=0):
    """'$' followed by the characters, read as hexadecimal up to FFFFFFFF."""
    t = _cut_at_zero(text)
    if not _HEX.fullmatch(t):
        return default
    v = int(t, 16)
    return v if v <= 0xFFFFFFFF else default


def fmt_int(v, digits):
    """printf %N.Nd: at least N digits, zero-padded, minus sign in front."""
    return ("-" if v < 0 else "") + str(abs(v)).zfill(digits)


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def tmod(a, b):
    return a - b * tdiv(a, b)


def round_half_away(x):
    ax = abs(x)
    f = math.floor(ax)
    if ax - f >= 0.5:
        f += 1
    return int(f) if x >= 0 else -int(f)


# ---------------------------------------------------------------- date-times

def encode_date_time(text):
    """Strict 'YYYY/MM/DD HH:NN:SS' reading into days since 1899-12-30."""
    m = re.fullmatch(rb"([0-9]{4})/([0-9]{2})/([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})", text)
    if not m:
        raise BadDate(text)
    y, mo, d, h, mi, s = (int(g) for g in m.groups())
    if h > 23 or mi > 59 or s > 59:
        raise BadDate(text)
    try:
        day = datetime.date(y, mo, d).toordinal() - EPOCH_ORDINAL
    except ValueError:
        raise BadDate(text) from None
    return float(day) + (h * 3600 + mi * 60 + s) / 86400.0


def split_date_time(v):
    """Date and time fields of a date-time, taken to the nearest millisecond."""
    ms = round_half_away(v * 86400000.0)
    days, msec = divmod(ms, 86400000)
    d = datetime.date.fromordinal(EPOCH_ORDINAL + days)
    secs = msec // 1000
    return d.year, d.month, d.day, secs // 3600, secs // 60 % 60, secs % 60


def format_date_time(v):
    y, mo, d, h, mi, s = split_date_time(v)
    return "%04d/%02d/%02d %02d:%02d:%02d" % (y, mo, d, h, mi, s)


def position_to_time(pos):
    ms = round_half_away((pos / 76800.0) * 1000.0)
    return "%s:%s:%s.%s" % (fmt_int(ms // 3600000, 2), fmt_int(ms % 3600000 // 60000, 2),
                            fmt_int(ms % 60000 // 1000, 2), fmt_int(ms % 1000, 3))


def freq_text(freq):
    if freq == 0:
        return b""
    return ("%s.%s" % (fmt_int(tdiv(freq, 1000000), 4),
                       fmt_int(tdiv(tmod(freq, 1000000), 10), 5))).encode()


def level_text(level):
    if level == 0:
        return b""
    mag = abs(level)
    return (("-" if level < 0 else "") + fmt_int(mag // 10, 3) + "." + str(mag % 10)).encode()
