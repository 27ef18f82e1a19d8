#!/usr/bin/env python3
"""Runs moltravesco-scan and the second reading (reference_reader.py) over a
set of recordings and compares their record lists and log exports byte for
byte, and their exit statuses.

Recordings: demo recordings of several seeds and lengths, damaged copies of
them (cut short, broken headers, absurd chunk sizes, no sample data, flipped
bits in the samples' low bytes), a hand-built recording full of corner cases,
a recording that fills the record table and one that overflows the log table;
each log filter on its own and combined.

usage: crosscheck.py --scan PATH --demo PATH [--keep DIR] [--jobs N]
Exit status 0 when every case agrees, 1 otherwise.
"""

import argparse
import array
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = os.path.join(HERE, "reference_reader.py")

# ---------------------------------------------------------------- building recordings


def wav_image(samples, chunks_before_data=b""):
    """A 16-bit mono RIFF/WAVE image of the given samples (list of 0..65535)."""
    data = array.array("H", samples)
    if sys.byteorder != "little":
        data.byteswap()
    data = data.tobytes()
    fmt = (1).to_bytes(2, "little") + (1).to_bytes(2, "little") + (38400).to_bytes(4, "little") \
        + (76800).to_bytes(4, "little") + (2).to_bytes(2, "little") + (16).to_bytes(2, "little")
    body = b"WAVE" + b"fmt " + len(fmt).to_bytes(4, "little") + fmt + chunks_before_data \
        + b"data" + len(data).to_bytes(4, "little") + data
    return b"RIFF" + len(body).to_bytes(4, "little") + body


class Builder:
    """Samples of a recording: audio with the marker bit clear, and records
    carried one byte per marked sample."""

    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.samples = []

    def audio(self, count):
        r = self.rnd.randrange
        self.samples.extend(r(0, 65536) & 0xFFFE for _ in range(count))

    def audio_to(self, position):
        """Audio up to the sample at byte offset `position` of the file (44-byte header)."""
        count = (position - 44) // 2 - len(self.samples)
        if count < 0 or position % 2:
            raise ValueError("recording already past byte %d" % position)
        self.audio(count)

    def marked(self, data):
        r = self.rnd.randrange
        self.samples.extend((r(0, 128) << 9) | (c << 1) | 1 for c in data)

    def position(self):
        return 44 + 2 * len(self.samples)

    def image(self):
        return wav_image(self.samples)


def event(freq=145000000, stamp="20190102030405", level="-805", busy="00000002",
          a=0x80, b=0x00, freq_text=None):
    f = freq_text if freq_text is not None else "%010d" % freq
    return b"--" + f.encode("latin-1") + stamp.encode("latin-1") + level.encode("latin-1") \
        + busy.encode("latin-1") + bytes([a, b]) + b"\r"


def info(kind, payload):
    payload = payload.ljust(37, b" ")[:37]
    return b"D" + kind.encode() + payload + b"\r"


def stamp_at(position, base=(2019, 1, 2, 3, 4, 5)):
    """Date-time text of a record at byte `position`, consistent with its audio."""
    y, mo, d, h, mi, s = base
    total = h * 3600 + mi * 60 + s + position // 76800
    return "%04d%02d%02d%02d%02d%02d" % (y, mo, d, total // 3600 % 24, total // 60 % 60, total % 60)


def with_parity(bits120):
    """The message with both BCH parity fields made valid."""
    def rem(value, nbits, gen, glen):
        for p in range(nbits - 1, glen - 2, -1):
            if value >> p & 1:
                value ^= gen << (p - glen + 1)
        return value
    info1 = bits120 >> 59                               # bits 0..60
    bits120 = (bits120 & ~(((1 << 21) - 1) << 38)) | rem(info1 << 21, 82, 0x26D9E3, 22) << 38
    info2 = bits120 >> 12 & ((1 << 26) - 1)             # bits 82..107
    return (bits120 & ~0xFFF) | rem(info2 << 12, 38, 0x1539, 13)


def beacon_messages():
    """Valid messages of every protocol family, then damaged ones."""
    base = int("8E37465E7E235176BE20B7A9452BD6", 16)
    out = []
    for first, code in ((0x8, 7), (0x0, 7), (0xC, 7), (0x4, 3), (0x8, 2), (0x8, 12),
                        (0x8, 14), (0x8, 8), (0x8, 10), (0x8, 11), (0x8, 15), (0x8, 9),
                        (0x8, 13), (0x8, 0), (0x8, 1), (0xA, 6)):
        v = base & ~(0xF << 116) & ~(0xF << 104)
        v = with_parity(v | first << 116 | code << 104)
        out.append(v)
    rnd = random.Random(3)
    for errors in (1, 2, 3, 4, 5):
        for _ in range(3):
            v = out[rnd.randrange(len(out))]
            for p in rnd.sample(range(120), errors):
                v ^= 1 << (119 - p)
            out.append(v)
    texts = [b"%030X" % v for v in out]
    return texts + [b"8E3\x00465E7E235176BE20B7A9452BD6", b"\x007E37465E7E235176BE20B7A9452BD6",
                    b"8E37465E7E235176BE20B7A9452B 6", b"8E37465E7E235176BE20B7A9452B\xc16",
                    b"1\x00" * 15]


def corner_recording(skip):
    """One recording holding most corner cases of the channel, the decoders
    and the log builder, in one walk; `skip` puts a time skip in it, which
    changes how every log's end is shown."""
    b = Builder(11)
    nfm, dstar = 0x80, 0x00

    def ev(pos, busy, freq=145500000, a=nfm, bb=0, level="-805", stamp=None, **kw):
        b.audio_to(pos)
        b.marked(event(freq=freq, stamp=stamp or stamp_at(pos), level=level, busy=busy,
                       a=a, b=bb, **kw))

    def rec(pos, data):
        b.audio_to(pos)
        b.marked(data)

    ev(100000, "00000002")                                        # Rec Start, analogue
    rec(101000, info("3", b"\x00088.5"))                          # CTCSS kept
    rec(102000, info("3", b"\x01" + b"     " + b"023"))           # second tone: not kept
    rec(103000, info("3", b"\x02" + b" " * 8 + b"07"))            # RAN kept
    rec(104000, info("2", b" " * 9 + b"\x00" + b"12345"))         # (HIWA:)
    ev(484000, "00000020", a=dstar, bb=0)                         # Convert to D-STAR
    rec(485000, info("1", b"CALLSIGN\x00\xe9ABCDEFGH12345678ABCDEFGH"))  # zero and high bytes
    ev(868000, "00000000", a=dstar, bb=0)                         # Close
    # Squelch tone removal on a DCS text, then a split on another frequency.
    ev(1000000, "0000000A", freq=146000000, a=0x90)               # WFM
    rec(1001000, info("3", b"\x01" + b" " * 5 + b"754"))
    ev(1100000, "00000040", freq=146000000, a=0x00, bb=1)         # Convert to YAESU
    ev(1200000, "00000002", freq=146000000, a=0x81)               # analogue after digital: split
    ev(1300000, "00000002", freq=147000000, a=0x84)               # other frequency: split
    ev(1400000, "00000000", freq=148000000, a=0x85)               # idle elsewhere: split, mode 0 open
    ev(1500000, "00000000", freq=148000000, a=0x86)               # idle: closes the mode-0 log
    # TETRA T-TC with D5 texts, GoHome and the parentheses.
    rec(1600000, info("5", b"07" + b"0000001234" + b"0390012500" + b"0000000567" + b"2"))
    ev(1636000, "00100000", freq=390012500, a=0x00, bb=8)
    rec(1640000, info("5", b"0a" + b"0000001235" + b"  -0000001" + b"0000000568" + b"1"))
    rec(1641000, info("1", b"NOTINTETRA"))
    rec(1642000, info("4", b"8E37465E7E235176BE20B7A9452BD6"))
    ev(2020000, "00100000", freq=390012500, a=0x00, bb=8)
    ev(2404000, "00000000", freq=390012500, a=0x00, bb=8)
    ev(2500000, "00100000", freq=390012500, a=0x00, bb=8)          # shows (User..) (Slot..)
    ev(2600000, "00000000", freq=390012500, a=0x00, bb=8)
    rec(2601000, info("5", b"ZZ" + b"0000009999"))                 # GoHome
    rec(2602000, info("5", b"11" + b"0000001236" + b"\x00" * 10 + b"NOSLOTHERE"))
    rec(2603000, info("5", b"FF"))
    ev(2700000, "00100000", freq=390012500, a=0x00, bb=8)
    ev(2800000, "00010000", freq=390012500, a=0x00, bb=7)          # T-DM after T-TC: continue
    ev(2900000, "00000000", freq=390012500, a=0x00, bb=7)
    # DMR slots, a time skip, joins and drops.
    ev(3000000, "00002000", freq=440000000, a=0x7F, bb=6)          # slot 2
    ev(3100000, "00000800", freq=440000000, a=0x7F, bb=6)          # slot 1
    late = 3 * 76800 if skip else 0
    ev(3200000, "00002800", freq=440000000, a=0x7F, bb=6,
       stamp=stamp_at(3200000 + late))                             # skip: split, SQSkipFlag
    ev(3300000, "00000000", freq=440000000, a=0x7F, bb=6, stamp=stamp_at(3300000 + late))
    ev(3400000, "00000001", freq=150000000)                        # 42240 bytes: kept
    ev(3442240, "00000000", freq=150000000)
    ev(3500000, "00000001", freq=150000000)                        # 42238 bytes: dropped
    ev(3542238, "00000000", freq=150000000)
    ev(3600000, "00000001", freq=151000000)                        # 99 bytes apart: joined
    ev(3620000, "00000000", freq=151000000)
    ev(3620098, "00000001", freq=151000000)
    ev(3700000, "00000000", freq=151000000)
    ev(3800000, "00000001", freq=152000000)                        # 100 bytes apart: not joined
    ev(3850000, "00000000", freq=152000000)
    ev(3850100, "00000001", freq=152000000)
    ev(3900000, "00000000", freq=152000000)
    # Beacon records: the reorder at 164 bytes, not at 166.
    ev(4000000, "00000002", freq=406025000)
    ev(4100000, "00000000", freq=406025000)
    rec(4100164, info("4", b"8E37465E7EA1E8D842493750EF0D36"))
    ev(4200000, "00000002", freq=406040000)
    ev(4300000, "00000000", freq=406040000)
    rec(4300166, info("4", b"8E38465E7E235175F5B8B7A9452BD6"))
    at = 4301000
    for digits in beacon_messages():
        rec(at, info("4", digits))
        at += 1000
    # Decoder corners: numbers, busy words, mode bytes.
    ev(4400000, "ffffffff", freq_text="3000000000", level="  -5", a=0xA0)
    ev(4401000, "0010000a", freq_text="-000145000", level="12 x", a=0x82)
    ev(4402000, "40000000", freq_text="0145\x00\x00\x00\x00\x00\x00", level="+999", a=0x00, bb=0x85)
    ev(4403000, "00000000", freq_text="  14500000", level="-\x00\x00\x00", a=0x00, bb=0x0D)
    ev(4404000, "1234\x00\x00\x00\x00", freq=50, a=0x00, bb=9)                      # busy text ended by zero bytes
    ev(4405000, "00000001", freq=9, stamp="18991230000000")         # time 0
    ev(4406000, "00000001", freq=9, stamp="18000101235959")         # before 1899-12-30
    ev(4460000, "00000000", freq=9, stamp="00010101000000")
    ev(4461000, "00000001", freq=10, stamp="18000101235959")
    ev(4540000, "00000000", freq=10, stamp="18000102000001")
    ev(4545000, "00000001", freq=10, stamp="99991231235959")
    ev(4590000, "00000000", freq=10, stamp="99991231235959")
    # Framing corners.
    b.audio_to(4600000)
    b.marked(b"X" + event(freq=160000000, busy="00000001"))        # begun from a discarded run
    b.audio(3)
    rec(4601000, b"XYD0" + info("6", b""))        # D0 dropped, D6 kept
    rec(4602000, b"DA" + info("9", b""))
    half = event(freq=161000000, busy="00000001")
    rec(4603000, half[:20])
    b.audio(1)                                                      # an unmarked sample breaks it
    b.marked(half[20:])
    rec(4604000, event(freq=162000000, busy="00000001")[:40] + b"\n")  # wrong last byte
    rec(4605000, info("7", b"\r" * 37))
    rec(4606000, info("8", b"") + info("2", b" " * 9 + b"\x01" + b"54321"))  # back to back
    rec(4607000, info("2", b" " * 9 + b"\x02" + b"     " + b"007"))
    rec(4608000, info("2", b" " * 9 + b"0"))
    rec(4609000, info("3", b"\x03" + b" " * 10 + b"08"))
    rec(4610000, info("3", b"\x04" + b" " * 12 + b"293"))
    rec(4611000, info("3", b"\x05"))
    ev(4700000, "00000000", freq=162000000)
    ev(4800000, "00000001", freq=163000000, a=0x80, stamp=stamp_at(4800000))
    b.audio(40000)
    return b.image()


def over_recording():
    """More records than the table takes: the scan stops at the 20000th."""
    b = Builder(12)
    for n in range(20012):
        if n % 50 == 0:
            busy = "00000001" if n % 100 == 0 else "00000000"
            b.marked(event(freq=145000000 + (n // 100) * 12500,
                           stamp=stamp_at(b.position()), busy=busy, a=0x81))
        elif n == 19999:
            b.marked(event(freq=145000000, stamp=stamp_at(b.position()), busy="00000001", a=0x84))
        else:
            b.marked(info("6789"[n % 4], b""))
        b.audio(3)
    b.marked(event(freq=145000000, stamp=stamp_at(b.position()), busy="00000001", a=0x86))
    b.audio(100)
    return b.image()


def many_logs_recording():
    """More receptions than the log table holds; only some last long enough."""
    b = Builder(13)
    for n in range(2105):
        freq = 145000000 + (n % 7) * 25000
        long = n % 60 == 0 or n > 2095
        b.marked(event(freq=freq, stamp=stamp_at(b.position()), busy="00000002"))
        b.audio(22000 if long else 20)
        b.marked(event(freq=freq, stamp=stamp_at(b.position()), busy="00000000"))
        b.audio(60)
    return b.image()


def early_date_recording():
    """A reception dated before 1899-12-30 whose end is computed from its
    length: the closing record lies 10 seconds after its base record."""
    b = Builder(15)
    b.audio(1000)
    b.marked(event(stamp="18000101235959", busy="00000002"))
    b.audio(384000)
    return b.image()


def bad_date_recording():
    b = Builder(14)
    b.audio(1000)
    b.marked(event(stamp="20190102030405", busy="00000002"))
    b.audio(30000)
    b.marked(info("3", b"\x00088.5"))
    b.audio(30000)
    b.marked(event(stamp="20190102030406", busy="00000000"))
    b.audio(30000)
    b.marked(event(stamp="20191302030407", busy="00000002"))
    b.audio(30000)
    b.marked(event(stamp="20190102030408", busy="00000000"))
    return b.image()


# ---------------------------------------------------------------- damaging recordings

def header_offsets(wav):
    """Offsets of the "fmt " and "data" chunk headers, and the first sample."""
    fmt = 12
    pos = fmt + 8 + int.from_bytes(wav[16:20], "little")
    while wav[pos:pos + 4] != b"data":
        pos += 8 + int.from_bytes(wav[pos + 4:pos + 8], "little")
    return fmt, pos, pos + 8


def record_runs(wav, first):
    lo = wav[first::2]
    marks = lo.translate(bytes(i & 1 for i in range(256)))
    return [(first + 2 * m.start(), first + 2 * m.end()) for m in re.finditer(b"\x01+", marks)]


def put32(wav, at, value):
    return wav[:at] + (value & 0xFFFFFFFF).to_bytes(4, "little") + wav[at + 4:]


def damaged_variants(wav, seed):
    """(name, image) pairs made from one sound recording."""
    rnd = random.Random(seed)
    _, data_at, first = header_offsets(wav)
    runs = record_runs(wav, first)
    out = []
    mid = len(wav) // 2
    some_run = runs[len(runs) // 2]
    for name, cut in (("cut-even", mid & ~1), ("cut-odd", mid | 1),
                      ("cut-on-record-end", some_run[1]), ("cut-in-record", some_run[1] - 7),
                      ("cut-after-data-header", first), ("cut-in-data-header", first - 3),
                      ("cut-in-fmt", 30), ("cut-19", 19), ("cut-16", 16), ("cut-12", 12),
                      ("cut-11", 11), ("cut-4", 4), ("cut-0", 0)):
        out.append((name, wav[:cut]))
    out.append(("magic-RIFX", b"RIFX" + wav[4:]))
    out.append(("magic-WAVF", wav[:8] + b"WAVF" + wav[12:]))
    out.append(("magic-fmt", wav[:12] + b"fmu " + wav[16:]))
    out.append(("no-data-chunk", wav[:data_at] + b"dbta" + wav[data_at + 4:]))
    out.append(("riff-size-huge", put32(wav, 4, 0xFFFFFFFF)))
    out.append(("riff-size-zero", put32(wav, 4, 0)))
    out.append(("data-size-huge", put32(wav, data_at + 4, 0xFFFFFFFF)))
    out.append(("data-size-odd", put32(wav, data_at + 4, some_run[1] - first - 1)))
    out.append(("data-size-on-record", put32(wav, data_at + 4, some_run[1] - first)))
    out.append(("fmt-size-huge", put32(wav, 16, 0xFFFFFFF0)))
    extra = b"LIST" + (5).to_bytes(4, "little") + b"abcde"
    out.append(("odd-chunk-before-data", wav[:data_at] + extra + wav[data_at:]))
    for level, flips in (("light", 6), ("medium", 40), ("heavy", 400)):
        for k in range(2):
            img = bytearray(wav)
            for _ in range(flips):
                a, b = runs[rnd.randrange(len(runs))]
                s = a + 2 * rnd.randrange((b - a) // 2)
                bit = rnd.randrange(9)
                if bit == 8:
                    img[s + 1] ^= 1                  # channel bit 7
                else:
                    img[s] ^= 1 << bit
            for _ in range(flips // 3):              # stray marks in the audio
                s = first + 2 * rnd.randrange((len(wav) - first) // 2)
                img[s] |= 1
            out.append(("flips-%s-%d" % (level, k), bytes(img)))
    # Date digits only: most of these end the scan on an unreadable date.
    for k in range(3):
        img = bytearray(wav)
        events = [r for r in runs if r[1] - r[0] == 82 and img[r[0]] >> 1 == 0x2D]
        a, _ = events[rnd.randrange(len(events))]
        s = a + 2 * rnd.randrange(12, 26)
        img[s] ^= 1 << rnd.randrange(1, 8)
        out.append(("date-flip-%d" % k, bytes(img)))
    return out


# ---------------------------------------------------------------- running

FILTERS = (
    ("modes-none", ["--modes", ""]),
    ("modes-analog", ["--modes", "ANALOG"]),
    ("modes-digital", ["--modes", "P25,D-STAR,YAESU,DCR/NXDN,dPMR,ALINCO,DMR,TETRA"]),
    ("modes-tetra-dmr", ["--modes", "TETRA,DMR"]),
    ("freq-0145", ["--freq", "0145"]),
    ("freq-4", ["--freq", "4"]),
    ("freq-empty", ["--freq", ""]),
    ("freq-none", ["--freq", "145.500000"]),
    ("code-NFM", ["--code", "NFM"]),
    ("code-Group", ["--code", "Group:"]),
    ("code-HexID", ["--code", "15HexID"]),
    ("code-empty", ["--code", ""]),
    ("combined", ["--modes", "ANALOG,TETRA", "--freq", "0", "--code", "Rec"]),
)


def run_one(tool, wav_path, extra, out_dir, tag):
    rec = os.path.join(out_dir, tag + ".records.csv")
    logs = os.path.join(out_dir, tag + ".logs.csv")
    env = dict(os.environ, LC_ALL="C", PYTHONDONTWRITEBYTECODE="1")
    p = subprocess.run(tool + ["--records", rec, "--logs", logs] + extra + [wav_path],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
    read = lambda path: open(path, "rb").read() if os.path.exists(path) else None
    return p.returncode, read(rec), read(logs), p.stderr.decode("utf-8", "replace")


def first_difference(name, what, got, expected):
    if got is None or expected is None:
        return "%s: %s: missing file (program %s, reference %s)" % (
            name, what, "none" if got is None else "written", "none" if expected is None else "written")
    a, b = got.split(b"\r\n"), expected.split(b"\r\n")
    for i in range(max(len(a), len(b))):
        la = a[i] if i < len(a) else None
        lb = b[i] if i < len(b) else None
        if la != lb:
            lines = ["%s: %s differs at line %d (program %d lines, reference %d)" % (
                name, what, i + 1, len(a) - 1, len(b) - 1)]
            for j in range(max(0, i - 2), i):
                lines.append("    same      %5d: %r" % (j + 1, a[j]))
            lines.append("    program   %5d: %r" % (i + 1, la))
            lines.append("    reference %5d: %r" % (i + 1, lb))
            for j in range(i + 1, min(i + 3, len(a) - 1)):
                lines.append("    program   %5d: %r" % (j + 1, a[j]))
            return "\n".join(lines)
    return "%s: %s differs only in line ends" % (name, what)


def compare_case(scan, name, wav_path, extra, out_dir):
    tag = re.sub(r"[^A-Za-z0-9_.-]", "_", name)
    prog = run_one([scan], wav_path, extra, out_dir, tag + ".program")
    ref = run_one([sys.executable, REFERENCE], wav_path, extra, out_dir, tag + ".reference")
    problems = []
    if prog[0] != ref[0]:
        problems.append("%s: exit status program %d, reference %d\n    program stderr: %s"
                        "    reference stderr: %s" % (name, prog[0], ref[0], prog[3], ref[3]))
    if prog[1] != ref[1]:
        problems.append(first_difference(name, "record list", prog[1], ref[1]))
    if prog[2] != ref[2]:
        problems.append(first_difference(name, "log export", prog[2], ref[2]))
    return name, problems


def make_cases(demo, work):
    cases = []

    def save(name, image):
        path = os.path.join(work, name + ".wav")
        with open(path, "wb") as f:
            f.write(image)
        return path

    demos = []
    for seed, minutes in ((1, 2), (2, 1), (3, 3), (20231, 1), (77, 2)):
        path = os.path.join(work, "demo-s%d-m%d.wav" % (seed, minutes))
        subprocess.run([demo, path, "--seed", str(seed), "--minutes", str(minutes)],
                       check=True, stdout=subprocess.DEVNULL)
        demos.append(path)
        cases.append(("demo seed %d, %d min" % (seed, minutes), path, []))
    with open(demos[1], "rb") as f:
        small = f.read()
    for vname, image in damaged_variants(small, 5):
        cases.append(("demo seed 2 " + vname, save("dmg-" + vname, image), []))
    with open(demos[3], "rb") as f:
        other = f.read()
    for vname, image in damaged_variants(other, 9)[-9:]:
        cases.append(("demo seed 20231 " + vname, save("dmg2-" + vname, image), []))
    corner = save("corner", corner_recording(True))
    cases.append(("corner cases", corner, []))
    corner_no_skip = save("corner-no-skip", corner_recording(False))
    cases.append(("corner cases without time skip", corner_no_skip, []))
    for fname, extra in FILTERS:
        cases.append(("demo seed 2 filter " + fname, demos[1], extra))
        cases.append(("corner cases filter " + fname, corner_no_skip, extra))
    cases.append(("table full (Over)", save("over", over_recording()), []))
    cases.append(("more than 2001 logs", save("many-logs", many_logs_recording()), []))
    cases.append(("unreadable date", save("bad-date", bad_date_recording()), []))
    cases.append(("dated before 1899-12-30", save("early-date", early_date_recording()), []))
    return cases


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--scan", required=True, help="moltravesco-scan program")
    ap.add_argument("--demo", required=True, help="moltravesco-demo program")
    ap.add_argument("--keep", help="keep recordings and outputs in this folder")
    ap.add_argument("--jobs", type=int, default=2)
    a = ap.parse_args()
    started = time.monotonic()
    work = a.keep or tempfile.mkdtemp(prefix="crosscheck-")
    os.makedirs(work, exist_ok=True)
    failed = []
    try:
        cases = make_cases(a.demo, work)
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            futures = [pool.submit(compare_case, a.scan, n, p, e, work) for n, p, e in cases]
            for fut in futures:
                name, problems = fut.result()
                if problems:
                    failed.append(name)
                    print("DIFF " + name)
                    for p in problems:
                        print(p)
                else:
                    print("same " + name)
    finally:
        if failed and not a.keep:
            print("recordings and outputs kept in " + work)
        elif not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (len(cases) - len(failed), len(failed)))
    print("crosscheck took %.1f s" % (time.monotonic() - started))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
