#!/usr/bin/env python3
"""Writes run.fit, a sample FIT activity file for trying `stridejournal import`: a 5 km run of 26:41 on
6 April 2025 at 07:15 UTC, as a watch records it (file id, start and stop events, a record every 5 seconds
with position, distance and heart rate, one lap, the session and the activity).
The output is fixed; run it again only to change the sample on purpose."""
import math
import struct

FIT_EPOCH = 631065600          # 1989-12-31T00:00:00Z as a Unix time
START = 1743923700             # 2025-04-06T07:15:00Z
SECONDS = 1601                 # 26:41
METRES = 5000.0
STEP = 5                       # seconds between records

# Base types
ENUM, UINT8, UINT16, SINT32, UINT32 = 0x00, 0x02, 0x84, 0x85, 0x86
FORMATS = {ENUM: "B", UINT8: "B", UINT16: "H", SINT32: "i", UINT32: "I"}
SIZES = {ENUM: 1, UINT8: 1, UINT16: 2, SINT32: 4, UINT32: 4}


def crc16(data, crc=0):
    """The FIT CRC-16 (polynomial 0x8005 reflected, start 0)."""
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


class Writer:
    def __init__(self):
        self.records = bytearray()
        self.defs = {}

    def define(self, local, global_number, fields):
        self.defs[local] = fields
        self.records += struct.pack("<BBBHB", 0x40 | local, 0, 0, global_number, len(fields))
        for number, base in fields:
            self.records += bytes([number, SIZES[base], base])

    def data(self, local, *values):
        self.records.append(local)
        for (_, base), value in zip(self.defs[local], values):
            self.records += struct.pack("<" + FORMATS[base], value)

    def file(self):
        header = struct.pack("<BBHI4s", 14, 0x20, 2140, len(self.records), b".FIT")
        header += struct.pack("<H", crc16(header))
        body = header + self.records
        return body + struct.pack("<H", crc16(body))


def fit_time(unix):
    return unix - FIT_EPOCH


def semicircles(degrees):
    return round(degrees * 2**31 / 180)


def main():
    w = Writer()
    w.define(0, 0, [(0, ENUM), (1, UINT16), (2, UINT16), (3, UINT32), (4, UINT32)])  # file_id
    w.data(0, 4, 255, 1, 20250406, fit_time(START))  # activity, development manufacturer
    w.define(1, 21, [(253, UINT32), (0, ENUM), (1, ENUM)])  # event: timer start / stop
    w.data(1, fit_time(START), 0, 0)

    # Laps of a circle of 800 m radius at an even pace, the heart rate rising over the first minutes.
    w.define(2, 20, [(253, UINT32), (0, SINT32), (1, SINT32), (5, UINT32), (3, UINT8)])  # record
    lat0, lon0, radius = 52.0, 5.0, 800.0
    for t in list(range(0, SECONDS, STEP)) + [SECONDS]:
        metres = METRES * t / SECONDS
        angle = metres / radius
        lat = lat0 + math.degrees(radius * math.sin(angle) / 6371000.0)
        lon = lon0 + math.degrees(radius * (1 - math.cos(angle)) / (6371000.0 * math.cos(math.radians(lat0))))
        heart = 120 + min(40, t // 20)
        w.data(2, fit_time(START + t), semicircles(lat), semicircles(lon), round(metres * 100), heart)

    end = START + SECONDS
    w.data(1, fit_time(end), 0, 4)
    summary = [(253, UINT32), (2, UINT32), (7, UINT32), (8, UINT32), (9, UINT32), (5, ENUM), (6, ENUM)]
    w.define(3, 19, summary)  # lap
    w.data(3, fit_time(end), fit_time(START), SECONDS * 1000, SECONDS * 1000, round(METRES * 100), 1, 0)
    w.define(4, 18, summary)  # session: running, generic
    w.data(4, fit_time(end), fit_time(START), SECONDS * 1000, SECONDS * 1000, round(METRES * 100), 1, 0)
    w.define(5, 34, [(253, UINT32), (0, UINT32), (1, UINT16), (2, ENUM)])  # activity
    w.data(5, fit_time(end), SECONDS * 1000, 1, 0)

    with open("run.fit", "wb") as out:
        out.write(w.file())


if __name__ == "__main__":
    main()
