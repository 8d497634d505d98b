#!/usr/bin/env python3
"""Writes 88.DAT, a sample year of runs for newcomers: training runs of 3 to 15 miles at 6:30 to 9:30 a
mile and about twenty races (5 km, 10 km, half and full marathon), one run a day at most, in date order.
The output is fixed by the seed; run it again only to change the sample on purpose."""
import calendar
import random

YEAR = 88
SEED = 1988
# Runs per month: spring and summer are the busy months (more than 15 runs shows the month table's
# second column).
RUNS_PER_MONTH = [12, 13, 15, 17, 19, 21, 20, 18, 17, 16, 14, 12]
# (month, day, miles, pace in minutes per mile) of the year's races.
RACES = [
    (2, 14, 3.1, 6.45), (3, 6, 6.2, 6.9), (3, 27, 3.1, 6.5), (4, 17, 13.1, 7.2), (5, 1, 6.2, 6.8),
    (5, 22, 3.1, 6.35), (6, 4, 6.2, 6.75), (6, 19, 3.1, 6.3), (7, 4, 6.2, 6.85), (7, 24, 3.1, 6.4),
    (8, 14, 6.2, 6.7), (8, 28, 13.1, 7.05), (9, 11, 3.1, 6.25), (9, 25, 6.2, 6.6), (10, 9, 13.1, 6.95),
    (10, 30, 26.2, 7.6), (11, 13, 3.1, 6.55), (11, 24, 6.2, 6.8), (12, 4, 3.1, 6.5), (12, 18, 6.2, 6.9),
]


def number_field(value):
    """The free-format text of a value (blank sign position, no zero before a point) and one blank."""
    text = f"{value:.1f}".rstrip("0").rstrip(".")
    if text.startswith("0."):
        text = text[1:]
    return " " + text + " "


def record(run_type, month, day, miles, minutes, seconds):
    return (run_type + "," + number_field(month) + number_field(day) + str(YEAR) + number_field(miles)
            + number_field(minutes) + number_field(seconds) + "\r\n")


def elapsed(miles, pace):
    total = round(miles * pace * 60)
    return total // 60, total % 60


def main():
    rng = random.Random(SEED)
    lines = []
    for month in range(1, 13):
        races = {day: (miles, pace) for m, day, miles, pace in RACES if m == month}
        days_in_month = calendar.monthrange(1900 + YEAR, month)[1]
        free = [d for d in range(1, days_in_month + 1) if d not in races]
        training_days = set(rng.sample(free, RUNS_PER_MONTH[month - 1] - len(races)))
        for day in range(1, days_in_month + 1):
            if day in races:
                miles, pace = races[day]
                lines.append(record("R", month, day, miles, *elapsed(miles, pace)))
            elif day in training_days:
                # Long runs on Sundays, shorter and quicker runs in the week.
                long_run = calendar.weekday(1900 + YEAR, month, day) == 6
                miles = round(rng.uniform(10, 15) if long_run else rng.uniform(3, 9), 1)
                pace = rng.uniform(7.5, 9.5) if long_run else rng.uniform(6.5, 9.0)
                lines.append(record("T", month, day, miles, *elapsed(miles, pace)))
    with open("88.DAT", "w", newline="") as out:
        out.write("".join(lines))
    print(f"88.DAT: {len(lines)} runs, {len(RACES)} races")


if __name__ == "__main__":
    main()
