#!/usr/bin/env python3
"""Writes run.gpx and run.tcx, sample files for trying `stridejournal import`:
- run.gpx (GPX 1.1): an easy run of about 5 miles on 8 April 2025 at 06:40 UTC, two laps of a park loop with a
  pause between them (two track segments), a point every 10 seconds;
- run.tcx (TrainingCenterDatabase v2): a 10 km race on 13 April 2025 at 09:00 UTC in two laps.
The output is fixed; run it again only to change the samples on purpose."""
import datetime
import math

START = 1744094400          # 2025-04-08T06:40:00Z
LAT, LON = 47.3769, 8.5417  # the middle of the loop
RADIUS = 640.0              # metres: a loop of about 4 km
STEP = 10                   # seconds between points
LAP_SECONDS = 1190          # each loop's time
PAUSE = 95                  # standing still between the loops (not recorded)


def iso(t):
    return datetime.datetime.fromtimestamp(int(t), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def loop_point(fraction):
    angle = 2 * math.pi * fraction
    north = RADIUS * math.cos(angle) - RADIUS
    east = RADIUS * math.sin(angle)
    lat = LAT + north / 111132.0
    lon = LON + east / (111320.0 * math.cos(math.radians(LAT)))
    return lat, lon


def gpx():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<gpx version="1.1" creator="stridejournal examples" xmlns="http://www.topografix.com/GPX/1/1">',
           '  <metadata><name>Easy run in the park</name><time>%s</time></metadata>' % iso(START),
           '  <trk>', '    <name>Easy run</name>', '    <type>running</type>']
    t = START
    for _ in range(2):
        out.append('    <trkseg>')
        for k in range(LAP_SECONDS // STEP + 1):
            lat, lon = loop_point(k * STEP / LAP_SECONDS)
            ele = 408 + 6 * math.sin(2 * math.pi * k * STEP / LAP_SECONDS)
            out.append('      <trkpt lat="%.6f" lon="%.6f"><ele>%.1f</ele><time>%s</time></trkpt>'
                       % (lat, lon, ele, iso(t + k * STEP)))
        out.append('    </trkseg>')
        t += LAP_SECONDS + PAUSE
    out += ['  </trk>', '</gpx>', '']
    return "\n".join(out)


def tcx():
    start = 1744534800  # 2025-04-13T09:00:00Z
    laps = [(5000.0, 1262.4), (5000.0, 1243.9)]
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<TrainingCenterDatabase xmlns="http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2">',
           '  <Activities>', '    <Activity Sport="Running">', '      <Id>%s</Id>' % iso(start)]
    t = start
    for metres, seconds in laps:
        out += ['      <Lap StartTime="%s">' % iso(t),
                '        <TotalTimeSeconds>%.1f</TotalTimeSeconds>' % seconds,
                '        <DistanceMeters>%.1f</DistanceMeters>' % metres,
                '        <Intensity>Active</Intensity>', '        <TriggerMethod>Distance</TriggerMethod>',
                '      </Lap>']
        t += seconds
    out += ['    </Activity>', '  </Activities>', '</TrainingCenterDatabase>', '']
    return "\n".join(out)


if __name__ == "__main__":
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    for name, text in (("run.gpx", gpx()), ("run.tcx", tcx())):
        with open(os.path.join(here, name), "w", newline="\n") as f:
            f.write(text)
