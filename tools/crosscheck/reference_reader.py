#!/usr/bin/env python3
"""Second, independent reading of a receiver recording.

Reads a RIFF/WAVE recording of the handheld receiver, pulls the embedded
record channel out of the samples' low bits, decodes the records, builds the
reception logs and writes the two comma-separated files the program writes:
the record list ("Save this information") and the log grid (EXPORT).

It follows the receiver's documented formats alone, in plain
Python, so that the C++ program can be checked against it byte for byte.
Texts are kept as byte strings (one byte per character, zero bytes included);
on output bytes 0x80..0xFF become "?" as an ASCII code page would write them.

usage: reference_reader.py [--records OUT] [--logs OUT] [--modes LIST]
                           [--freq TEXT] [--code TEXT] RECORDING.wav
Exit status 1 for a refused file (which writes no file), an unreadable event
date, a full record table ("Over": the file was not read to its end) or a
full log table (receptions left out of the logs), else 0.
"""

import argparse
import os
import re
import sys

from reference_beacon import beacon_info
from reference_logs import EVENT, LOG_TITLE, LogBuilder, log_row, shown_logs, MODE_BOXES
from reference_text import (BYTES_PER_DAY, BadDate, dec_value, format_date_time, freq_text,
                            hex_value, level_text, position_to_time, split_date_time,
                            encode_date_time)

NO_BUSY = 0x40000000
RAW_LIMIT = 20000          # scanned records the table takes (entry 20000 is the closing record)


class Refused(Exception):
    """The container is not one the receiver writes."""


class Raw:
    __slots__ = ("position", "dtype", "time", "freq", "level", "busy",
                 "info1", "info2", "info3")

    def __init__(self, position=0, dtype=0):
        self.position = position
        self.dtype = dtype
        self.time = 0.0
        self.freq = 0
        self.level = 0
        self.busy = NO_BUSY
        self.info1 = b""
        self.info2 = b""
        self.info3 = b""


# ---------------------------------------------------------------- records

BUSY_TEXTS = ((0x100000, b"T-TC "), (0x10000, b"T-DM "), (0x2000, b"DMRV2 "),
              (0x800, b"DMRV1 "), (0x400, b"Alinco "), (0x200, b"P25 "),
              (0x100, b"dPMR "), (0x80, b"DCR "), (0x40, b"YAESU "),
              (0x20, b"DSTAR "), (0x10, b"DCS "), (0x08, b"CTCSS "),
              (0x02, b"Noise "), (0x01, b"Level "))
ANALOGUE_TEXTS = {1: b"AM", 4: b"USB", 5: b"LSB", 6: b"CW"}
DIGITAL_TEXTS = (b"DSTAR", b"YAESU", b"Alinco", b"DCR", b"P25", b"dPMR",
                 b"DMR", b"T-DM", b"T-TC", b"COSPAS")
TETRA_NAMES = ("D_ALERT", "D_CALL_PROCEEDING", "D_CONNECT", "D_CONNECT_ACK",
               "D_DISCONNECT", "D_INFO", "D_RELEASE", "D_SETUP", "D_STATUS",
               "D_TX_CEASED", "D_TX_CONTINUE", "D_TX_GRANTED", "D_TX_WAIT",
               "D_TX_INTERRUPT", "D_CALL_RESTORE", "D_SDS_DATA", "D_FACILITY")


def mode_text(a, b):
    if a & 0x80:
        low = a & 0x0F
        if low == 0:
            return b"WFM" if (a >> 4) & 7 == 1 else b"NFM"
        return ANALOGUE_TEXTS.get(low, b"")
    if b & 0x80:
        return b"AUT1"
    return DIGITAL_TEXTS[b] if b < len(DIGITAL_TEXTS) else b""


def decode_event(buf, position):
    r = Raw(position, buf[0] * 256 + buf[1])
    r.freq = dec_value(bytes(buf[2:12]))
    r.time = encode_date_time(bytes(buf[12:16]) + b"/" + bytes(buf[16:18]) + b"/" +
                              bytes(buf[18:20]) + b" " + bytes(buf[20:22]) + b":" +
                              bytes(buf[22:24]) + b":" + bytes(buf[24:26]))
    r.level = dec_value(bytes(buf[26:30]))
    r.busy = hex_value(bytes(buf[30:38]))
    r.info1 = b"".join(t for mask, t in BUSY_TEXTS if r.busy & mask)
    r.info2 = mode_text(buf[38], buf[39])
    return r


def decode_info(buf, position):
    r = Raw(position, buf[0] * 256 + buf[1])
    b = bytes(buf)
    kind = b[1:2]
    if kind == b"1":
        r.info1, r.info2, r.info3 = b[2:15], b[15:23], b[23:39]
    elif kind == b"2":
        k = b[11]
        if k == 0:
            r.info1 = b"(HIWA:" + b[12:17] + b") "
        elif k == 1:
            r.info1 = b"HIWA:" + b[12:17] + b" "
        elif k == 2:
            r.info1 = b"UserCode:" + b[17:20] + b" "
    elif kind == b"3":
        k = b[2]
        if k == 0:
            r.info1 = b"CTCSS:" + b[3:8] + b" "
        elif k == 1:
            r.info1 = b"DCS:" + b[8:11] + b" "
        elif k == 2:
            r.info1 = b"RAN:" + b[11:13] + b" "
        elif k == 3:
            r.info1 = b"ColorCode:" + b[13:15] + b" "
        elif k == 4:
            r.info1 = b"NAC:" + b[15:18] + b" "
    elif kind == b"4":
        r.info1 = b[2:32]
        r.info2, r.info3 = beacon_info(r.info1)
    elif kind == b"5":
        code = hex_value(b[2:4], 255)
        name = TETRA_NAMES[code] if code < len(TETRA_NAMES) else ("GoHome" if code == 255 else "???")
        r.info1 = b"PDUType:" + b[2:4] + b"(" + name.encode() + b")"
        r.info2 = b"Group:" + b[4:14]
        r.freq = dec_value(b[14:24])
        r.info3 = b"User:" + b[24:34] + b" Slot:" + b[34:35]
    return r


# ---------------------------------------------------------------- recording

def find_samples(wav):
    """Offset of the first sample and the number of whole samples to scan."""
    head = wav[:12].ljust(12, b"\0")
    if head[0:4] != b"RIFF" or head[8:12] != b"WAVE":
        raise Refused()
    pos = 12
    hdr = wav[pos:pos + 8]
    if hdr[0:4] != b"fmt ":
        raise Refused()
    pos += len(hdr) + int.from_bytes(hdr[4:8].ljust(4, b"\0"), "little")
    while True:
        hdr = wav[pos:pos + 8]
        if len(hdr) < 8:
            raise Refused()        # no "data" chunk before the end of the file
        pos += 8
        size = int.from_bytes(hdr[4:8], "little")
        if hdr[0:4] == b"data":
            return pos, min(size // 2, (len(wav) - pos) // 2)
        pos += size


IDLE, SECOND, KIND, BODY, DISCARD = range(5)
_MARK = bytes(i & 1 for i in range(256))


class Scan:
    """Extraction of the embedded records, as the open action runs it."""

    def __init__(self, wav):
        self.wav = wav
        self.raw = []
        self.buf = bytearray(49)
        self.data_position = 0
        self.error = None          # message of a scan that ended on a bad date
        self.over = False

    def run(self):
        wav = self.wav
        riff_size = int.from_bytes(wav[4:8].ljust(4, b"\0"), "little") if len(wav) >= 4 else 0
        start, count = find_samples(wav)
        lo = wav[start:start + 2 * count:2]
        hi = wav[start + 1:start + 2 * count:2]
        try:
            for m in re.finditer(b"\x01+", lo.translate(_MARK)):
                if self._run_of_marked(start, lo, hi, m.start(), m.end()):
                    break
        except BadDate as e:
            self.error = "unreadable event date %r" % bytes(e.args[0])
            return
        self._closing_record(riff_size)

    def _run_of_marked(self, start, lo, hi, a, b):
        buf = self.buf
        state, length = IDLE, 0
        for s in range(a, b):
            c = (lo[s] >> 1) | ((hi[s] & 1) << 7)
            if state == IDLE:
                buf[:] = bytes(49)
                buf[0] = c
                length = 1
                self.data_position = start + 2 * s
                state = SECOND if c == 0x2D else KIND if c == 0x44 else DISCARD
            elif state == SECOND:
                buf[length] = c
                length += 1
                state = BODY if c == 0x2D else DISCARD
            elif state == KIND:
                if 0x31 <= c <= 0x39:
                    buf[length] = c
                    length += 1
                    state = BODY
                else:
                    state = DISCARD
            elif state == BODY:
                buf[length] = c
                length += 1
                full = 41 if buf[0] == 0x2D else 40
                if length == full:
                    if c == 13:
                        if self._store():
                            return True
                        state = IDLE
                    else:
                        state = DISCARD
            else:
                if c == 0x2D or c == 0x44:
                    buf[:] = bytes(49)
                    buf[0] = c
                    length = 1
                    state = SECOND if c == 0x2D else KIND
        return False

    def _store(self):
        """Stores the record in the buffer; True when the table is full."""
        buf, raw = self.buf, self.raw
        n = len(raw)
        if buf[0] == 0x2D:
            rec = decode_event(buf, self.data_position)
        else:
            rec = decode_info(buf, self.data_position)
        raw.append(rec)
        if buf[1] == 0x34 and n > 0:
            prev = raw[n - 1]
            if prev.dtype == EVENT and prev.busy == 0 and rec.position - prev.position <= 164:
                raw[n - 1], raw[n] = rec, prev
        if n == RAW_LIMIT - 1:
            self.over = True
            return True
        return False

    def _closing_record(self, riff_size):
        base = next((r for r in reversed(self.raw) if r.dtype == EVENT and r.busy != 0), None)
        if base is None:
            return
        buf = self.buf
        # A scan stopped by the full table ends where it stopped: the later
        # of the last two records (a late beacon may have been put before
        # its event); otherwise at the last sample of the declared file.
        if self.over:
            self.data_position = max(r.position for r in self.raw[-2:])
        else:
            self.data_position = riff_size + 6
        buf[0:2] = b"--"
        t = base.time + (self.data_position - base.position) / float(BYTES_PER_DAY)
        buf[12:26] = ("%04d%02d%02d%02d%02d%02d" % split_date_time(t)).encode()
        buf[30:38] = b"00000000"
        rec = decode_event(buf, self.data_position)
        rec.freq, rec.level, rec.info1 = base.freq, base.level, b"Wav END"
        self.raw.append(rec)


# ---------------------------------------------------------------- grids

RAW_TITLE = [b"Timing", b"Position", b"Header", b"Date / time", b"Freq.(MHz)",
             b"Level(dBm)", b"Busy flag", b"Info 1", b"Info. 2", b"Info. 3"]


def raw_row(r):
    return [position_to_time(r.position).encode(),
            ("%08X" % r.position).encode(),
            bytes([(r.dtype >> 8) & 0xFF, r.dtype & 0xFF]),
            format_date_time(r.time).encode() if r.time != 0.0 else b"",
            freq_text(r.freq),
            level_text(r.level),
            b"" if r.busy & NO_BUSY else ("%08X" % (r.busy & 0xFFFFFFFF)).encode(),
            r.info1, r.info2, r.info3]


_ASCII = bytes(range(128)) + b"?" * 128


def write_grid(path, rows):
    data = b"".join(b",".join(cells) + b"\r\n" for cells in rows).translate(_ASCII)
    if path == "-":
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()
    else:
        with open(path, "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- main

def read_recording(wav):
    """(records, logs, SQ skip flag, exit status, messages); records None when refused."""
    scan = Scan(wav)
    messages = []
    try:
        scan.run()
    except Refused:
        return None, [], False, 1, ["Invalid file."]
    status = 0
    if scan.over:
        messages.append("Over")
        status = 1
    if scan.error:
        messages.append(scan.error)
        status = 1
    builder = LogBuilder(scan.raw)
    logs = builder.build()
    if builder.left_out and status == 0:
        messages.append("%d receptions were left out: the log table is full" % builder.left_out)
        status = 1
    return scan.raw, logs, builder.sq_skip, status, messages


def main(argv=None):
    ap = argparse.ArgumentParser(description="Second reading of a receiver recording.")
    ap.add_argument("--records")
    ap.add_argument("--logs")
    ap.add_argument("--modes")
    ap.add_argument("--freq")
    ap.add_argument("--code")
    ap.add_argument("recording")
    a = ap.parse_args(argv)
    with open(a.recording, "rb") as f:
        wav = f.read()
    raw, logs, sq_skip, status, messages = read_recording(wav)
    for m in messages:
        print(m, file=sys.stderr)
    if raw is None:  # refused: no file is written
        return status
    if a.records:
        write_grid(a.records, [RAW_TITLE] + [raw_row(r) for r in raw])
    if a.logs:
        modes = set(MODE_BOXES.values()) if a.modes is None else \
            {m for m in a.modes.split(",") if m}
        freq = os.fsencode(a.freq) if a.freq is not None else None
        code = os.fsencode(a.code) if a.code is not None else None
        write_grid(a.logs, [LOG_TITLE] + [log_row(g, sq_skip)
                                          for g in shown_logs(logs, modes, freq, code)])
    return status


if __name__ == "__main__":
    sys.exit(main())
