"""Reception logs: receive modes, the log builder, the log grid's rows and
its filters; part of the second reading."""

from reference_text import BYTES_PER_DAY, format_date_time, freq_text, level_text, position_to_time

EVENT = 0x2D2D
LOG_LIMIT = 2001


class Log:
    __slots__ = ("start_pos", "end_pos", "start_time", "end_time", "freq",
                 "level", "rx_mode", "huzui")

    def __init__(self):
        self.start_pos = 0
        self.end_pos = 0
        self.start_time = 0.0
        self.end_time = 0.0
        self.freq = 0
        self.level = 0
        self.rx_mode = 0
        self.huzui = b""

    def copy(self):
        c = Log()
        for f in Log.__slots__:
            setattr(c, f, getattr(self, f))
        return c


# ---------------------------------------------------------------- logs

ANA_WORDS = (b"WFM", b"NFM", b"AM", b"USB", b"LSB", b"CW")


class LogBuilder:
    def __init__(self, raw):
        self.raw = raw
        self.logs = []
        self.left_out = 0  # receptions the full table could not take
        self.sq_skip = False
        self.ana = b""
        self.slot = b""

    def rx_mode(self, r):
        busy, res = r.busy, 0
        if busy & 0x1B:
            res = 1
            if r.info2 in ANA_WORDS:
                self.ana = r.info2
            if r.info2 == b"AUT1":
                self.ana = b"NFM"
        for mask, mode in ((0x400, 9), (0x100000, 17), (0x10000, 16)):
            if busy & mask:
                res = mode
        if busy & 0x2000:
            res, self.slot = 12, b"*SLOT2"
        if busy & 0x800:
            res, self.slot = 12, b"*SLOT1"
        for mask, mode in ((0x200, 2), (0x100, 7), (0x80, 6), (0x40, 4), (0x20, 3)):
            if busy & mask:
                res = mode
        return res

    def build(self):
        w = Log()
        group, user, slot = b"Group:???????", b"User:???????", b"Slot:?"
        for i, r in enumerate(self.raw):
            t = r.dtype
            if t == 0x4431:
                if w.rx_mode != 17:
                    w.huzui += b"C:" + r.info1 + b" R:" + r.info3
            elif t in (0x4432, 0x4433):
                if w.rx_mode != 17 and (
                        (b"CTCSS:" not in r.info1 and b"DCS:" not in r.info1) or
                        (w.rx_mode == 1 and b"CTCSS:" not in w.huzui and b"DCS:" not in w.huzui)):
                    w.huzui += r.info1
            elif t == 0x4434:
                if w.huzui:
                    w.huzui += b" "
                if w.rx_mode != 17:
                    w.huzui += r.info2 + b" " + r.info3
            elif t == 0x4435:
                if b"GoHome" in r.info1:
                    group, user, slot = b"Group:???????", b"User:???????", b"Slot:?"
                else:
                    group = r.info2
                    p = r.info3.find(b" Slot")
                    if p >= 0:
                        slot, user = r.info3[p + 1:], r.info3[:p]
                    else:
                        slot, user = b"Slot:?", b"User:???????"
            elif t == EVENT:
                b = self.rx_mode(r)
                if i == 0:
                    self._open(w, r, b)
                    w.huzui = b"Rec Start"
                c = w.rx_mode
                if b == 0:
                    action = "close"
                    if c == 17 and b"(" not in user:
                        user, slot = b"(" + user + b")", b"(" + slot + b")"
                elif c == 0:
                    action = "start"
                elif c == 1:
                    action = "continue" if b == 1 else "convert"
                else:
                    action = "split" if b == 1 else "continue"
                if w.freq != 0 and r.freq != w.freq:
                    action = "split"
                if b == 17 and b"Group:" not in w.huzui:
                    if w.huzui:
                        w.huzui += b" "
                    w.huzui += group + b" " + user + b" " + slot
                if action in ("continue", "convert"):
                    expect = w.start_time + (r.position - w.start_pos + 76800) / float(BYTES_PER_DAY)
                    if expect < r.time:
                        self.sq_skip = True
                        action = "split"
                if action == "convert":
                    w.level, w.rx_mode = r.level, b
                    e, n = w.huzui.find(b"DCS:"), 7
                    if e < 0:
                        e, n = w.huzui.find(b"CTCSS:"), 11
                    if e >= 0:
                        rest = w.huzui[e + n:]
                        if rest.startswith(b" "):
                            rest = rest[1:]
                        w.huzui = w.huzui[:e] + rest
                if action in ("close", "split"):
                    w.end_pos = r.position
                    if action == "close":
                        w.end_time = r.time
                    else:
                        w.end_time = w.start_time + (r.position - w.start_pos) / float(BYTES_PER_DAY)
                    if c == 1:
                        w.huzui = self.ana + b" " + w.huzui
                    elif c == 12:
                        w.huzui = self.slot + b" " + w.huzui
                    if w.start_pos != 0:
                        if len(self.logs) < LOG_LIMIT:
                            self.logs.append(w.copy())
                        else:
                            self.left_out += 1
                    w = Log()
                    if action == "close":
                        self.ana = self.slot = b""
                if action in ("start", "split"):
                    self._open(w, r, b)
        self._join()
        self._drop()
        return self.logs

    @staticmethod
    def _open(w, r, b):
        w.start_pos, w.start_time = r.position, r.time
        w.freq, w.level, w.rx_mode = r.freq, r.level, b

    def _join(self):
        logs, i = self.logs, 0
        while i <= len(logs) - 2:
            a, n = logs[i], logs[i + 1]
            if n.start_pos - a.end_pos < 100 and n.freq == a.freq and n.rx_mode == a.rx_mode:
                a.end_pos, a.end_time = n.end_pos, n.end_time
                if a.huzui != n.huzui:
                    if a.huzui:
                        a.huzui += b" "
                    a.huzui += n.huzui
                del logs[i + 1]
            else:
                i += 1

    def _drop(self):
        self.logs[:] = [g for g in self.logs if g.end_pos - g.start_pos >= 42240]


LOG_TITLE = [b"START", b"END", b"FREQ. (MHz)", b"LEVEL", b"MODE", b"AUDIO START",
             b"AUDIO END", b"VARIOUS"]
MODE_NAMES = {1: b"ANALOG", 2: b"P25", 3: b"D-STAR", 4: b"YAESU", 6: b"DCR/NXDN",
              7: b"dPMR", 9: b"ALINCO", 12: b"DMR", 16: b"T-DM", 17: b"T-TC"}
MODE_BOXES = {1: "ANALOG", 2: "P25", 3: "D-STAR", 4: "YAESU", 6: "DCR/NXDN",
              7: "dPMR", 9: "ALINCO", 12: "DMR", 16: "TETRA", 17: "TETRA"}


def log_row(g, sq_skip):
    start = format_date_time(g.start_time).encode() if g.start_time != 0 else b""
    if g.start_time == 0:
        end = b""
    elif not sq_skip:
        end = format_date_time(g.end_time).encode()
    else:
        dist = g.end_pos - g.start_pos if g.end_pos != 0 else 0
        end = format_date_time(g.start_time + dist / float(BYTES_PER_DAY)).encode()
    cells = [start, end, freq_text(g.freq), level_text(g.level),
             MODE_NAMES.get(g.rx_mode, b""),
             position_to_time(g.start_pos).encode() if g.start_pos else b"",
             position_to_time(g.end_pos).encode() if g.end_pos else b"",
             g.huzui]
    if g.rx_mode == 1:
        text = cells[7]
        for word in ANA_WORDS:
            p = text.find(word)
            if p >= 0:
                cells[4] = word
                text = text[p + len(word):]
        if text.startswith(b" "):
            text = text[1:]
        cells[7] = text
    return cells


def shown_logs(logs, modes, freq, code):
    for g in logs:
        box = MODE_BOXES.get(g.rx_mode)
        if box is not None and box not in modes:
            continue
        if freq is not None and freq and freq not in freq_text(g.freq):
            continue
        if code is not None and code and code not in g.huzui:
            continue
        yield g
