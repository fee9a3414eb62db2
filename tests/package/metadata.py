#!/usr/bin/env python3
"""Fails when the places that name the game's version or its application id disagree: the
project's version (CMake) is the newest entry of debian/changelog; every version of the changelog
has a release of the same day in the AppStream metadata, and the metadata no other; the desktop
entry, the metadata's file name, its id, its launchable and the desktop entry's icon are one id.

    metadata.py SOURCE_DIR PROJECT_VERSION APP_ID
"""
import configparser
import email.utils
import os
import re
import sys
import xml.etree.ElementTree as ET

HEADER = re.compile(r"^roach-reveal \(([^)]+)\) ")
TRAILER = re.compile(r"^ -- .+?  (.+)$")


def changelog_releases(path):
    """(version, day) of each entry, newest first."""
    releases, version = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if m := HEADER.match(line):
                version = m[1]
            elif (m := TRAILER.match(line)) and version:
                day = email.utils.parsedate_to_datetime(m[1]).date().isoformat()
                releases.append((version, day))
                version = None
    return releases


def main():
    source, project_version, app_id = sys.argv[1:4]
    problems = []
    in_changelog = changelog_releases(os.path.join(source, "debian", "changelog"))
    if not in_changelog or in_changelog[0][0] != project_version:
        problems.append("the project's version %s is not the newest of debian/changelog (%s)" %
                        (project_version, in_changelog[0][0] if in_changelog else "none"))

    metainfo = os.path.join(source, "packaging", app_id + ".metainfo.xml")
    component = ET.parse(metainfo).getroot()
    in_metainfo = [(r.get("version"), r.get("date")) for r in component.iter("release")]
    for release in in_changelog:
        if release not in in_metainfo:
            problems.append("debian/changelog's %s of %s has no such release in %s" %
                            (release + (os.path.basename(metainfo),)))
    for release in in_metainfo:
        if release not in in_changelog:
            problems.append("the metadata's release %s of %s is not in debian/changelog" % release)

    desktop = configparser.ConfigParser(interpolation=None)
    desktop.optionxform = str
    desktop.read(os.path.join(source, "packaging", app_id + ".desktop"), encoding="utf-8")
    ids = {
        "the metadata's id": component.findtext("id"),
        "its launchable": (component.findtext("launchable") or "").removesuffix(".desktop"),
        "the desktop entry's icon": desktop.get("Desktop Entry", "Icon", fallback=None),
    }
    for what, value in ids.items():
        if value != app_id:
            problems.append("%s is %s, not %s" % (what, value, app_id))

    for problem in problems:
        print("FAILED: " + problem)
    if not problems:
        print("version %s, %d releases and the id %s agree" % (project_version, len(in_changelog),
                                                               app_id))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
