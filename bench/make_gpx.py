#!/usr/bin/env python3
"""Writes GPX files for the import measurements, as a watch writes them (a point a second with elevation,
time and a heart rate extension).
  make_gpx.py big FILE MEGABYTES   one track of about that size
  make_gpx.py many DIR COUNT       COUNT files of a 40-minute run each, one a day"""
import datetime
import math
import os
import sys

LAT, LON = 47.3769, 8.5417
DAY0 = 1704096000  # 2024-01-01T08:00:00Z


def iso(t):
    return datetime.datetime.fromtimestamp(int(t), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="bench" '
        'xmlns="http://www.topografix.com/GPX/1/1" '
        'xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">\n'
        '  <trk>\n    <name>Run</name>\n    <type>running</type>\n    <trkseg>\n')
TAIL = '    </trkseg>\n  </trk>\n</gpx>\n'


def point(t0, k):
    a = k / 600.0
    lat = LAT + 0.004 * math.sin(a)
    lon = LON + 0.006 * math.cos(a)
    return ('      <trkpt lat="%.7f" lon="%.7f"><ele>%.1f</ele><time>%s</time><extensions>'
            '<gpxtpx:TrackPointExtension><gpxtpx:hr>%d</gpxtpx:hr></gpxtpx:TrackPointExtension>'
            '</extensions></trkpt>\n' % (lat, lon, 400 + 5 * math.sin(a * 3), iso(t0 + k), 140 + k % 20))


def big(path, megabytes):
    limit = megabytes * 1000 * 1000
    with open(path, "w") as f:
        f.write(HEAD)
        size, k = len(HEAD), 0
        while size < limit:
            chunk = "".join(point(DAY0, k + i) for i in range(1000))
            f.write(chunk)
            size += len(chunk)
            k += 1000
        f.write(TAIL)


def many(directory, count):
    os.makedirs(directory, exist_ok=True)
    for n in range(count):
        t0 = DAY0 + 86400 * n
        with open(os.path.join(directory, "run-%04d.gpx" % n), "w") as f:
            f.write(HEAD + "".join(point(t0, k) for k in range(0, 2400, 5)) + TAIL)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("big", "many"):
        sys.exit(__doc__)
    (big if sys.argv[1] == "big" else many)(sys.argv[2], int(sys.argv[3]))
