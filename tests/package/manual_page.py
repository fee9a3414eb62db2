#!/usr/bin/env python3
"""Fails when the manual page and the game's --help list different options: an option, or the
name of its argument, that one of them has and the other lacks, or the two in another order.

    manual_page.py MANUAL_PAGE GAME
"""
import re
import subprocess
import sys

# In --help, an option line starts with two spaces and the option; the names of its arguments
# follow in capitals (DIR, FILE, WxH, KEY=VALUE), then the text in lower case.
HELP_OPTION = re.compile(r"^  (--\S+)((?: [A-Z][\w=@.]*)*)(?:\s|$)")
FONT = re.compile(r"\\f[BIRP]")


def help_options(game):
    text = subprocess.run([game, "--help"], check=True, capture_output=True, text=True).stdout
    return [" ".join((m[1] + m[2]).split()) for m in map(HELP_OPTION.match, text.splitlines()) if m]


def macro_words(line):
    """The arguments of a roff macro line, quoted ones kept whole."""
    return [a if a[:1] != '"' else a[1:-1] for a in re.findall(r'"[^"]*"|\S+', line)[1:]]


def plain(roff):
    return FONT.sub("", roff).replace("\\-", "-")


def manual_options(path):
    """The terms of the tagged paragraphs (.TP) of the OPTIONS section, as the reader sees them:
    the font macros (.B, .BI, ...) join their arguments without spaces."""
    options, section, tagged = [], None, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith('.\\"'):
                continue
            if line.startswith(".SH"):
                section = " ".join(macro_words(line))
            elif section == "OPTIONS" and line == ".TP":
                tagged = True
            elif tagged:
                tagged = False
                term = "".join(macro_words(line)) if line.startswith(".") else line
                options.append(" ".join(plain(term).split()))
    return options


def main():
    page, game = sys.argv[1], sys.argv[2]
    in_help, in_page = help_options(game), manual_options(page)
    if not in_help:
        print("FAILED: no options read from %s --help" % game)
        return 1
    if in_help == in_page:
        print("the manual page lists the %d options of --help" % len(in_help))
        return 0
    for option in in_help:
        if option not in in_page:
            print("FAILED: %s is in --help but not in %s" % (option, page))
    for option in in_page:
        if option not in in_help:
            print("FAILED: %s is in %s but not in --help" % (option, page))
    if sorted(in_help) == sorted(in_page):
        print("FAILED: the manual page lists the options in another order than --help")
    return 1


if __name__ == "__main__":
    sys.exit(main())
