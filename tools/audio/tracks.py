"""The three music tracks as note data. A melody is NOTE:STEPS tokens (sixteenth-note steps, 16 a
bar, '-' rests), one line a bar; the bass and the comping are one bar of tokens played over each
bar's chord (1, 3, 5 and 8 are the chord's degrees); drums are 16-step bars cycled over the loop
('X' accent, 'x' hit, 'g' ghost, '.' rest)."""

from sequencer import Track

# Cheerful title theme: C major, a bouncing bass, offbeat bell chords, a light backbeat.
TITLE = Track(
    name="music_title",
    bpm=126,
    chords="C G Am F  C G F G  Am F C G  F G C G",
    melody="""
        E5:2 G5:2 C6:4 B5:2 G5:2 E5:4
        D5:2 G5:2 B5:4 A5:2 G5:2 D5:4
        C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2
        F5:3 E5:1 F5:2 A5:2 G5:6 -:2
        E5:2 G5:2 C6:4 D6:2 C6:2 G5:4
        B5:2 A5:2 G5:4 D5:2 G5:2 B5:4
        A5:2 C6:2 F6:4 E6:2 D6:2 C6:4
        D6:4 B5:2 G5:2 A5:2 B5:2 D6:4
        E6:4 C6:2 A5:2 B5:2 C6:2 A5:4
        F5:2 A5:2 C6:4 A5:2 C6:2 F6:4
        E6:2 D6:2 C6:2 G5:2 E5:2 G5:2 C6:4
        B5:2 A5:2 G5:2 A5:2 B5:4 D6:4
        C6:2 A5:2 F5:4 A5:2 C6:2 F6:4
        D6:2 B5:2 G5:4 B5:2 D6:2 G6:4
        E6:4 D6:2 C6:2 G5:4 E5:4
        D5:2 E5:2 F5:2 G5:2 A5:2 B5:2 D6:4
    """,
    lead="square",
    bass="1:2 -:1 1:1 5:2 1:2 8:2 5:2 3:2 5:2",
    bass_voice="round",
    comp="-:2 x:2 -:2 x:2 -:2 x:2 -:2 x:2",
    drums={
        "kick": ["X.......X.....x.", "X.......X......."],
        "snare": ["....X.......X...", "....X.......X...", "....X.......X...",
                  "....X.......X.gx"],
        "hat": ["x.x.x.x.x.x.x.x."],
        "open": ["................", "..............x."],
    },
    levels={"melody": 0.5, "bass": 0.55, "comp": 0.22, "drums": 0.6},
    reverb=(1.4, 0.3, 0.2),
)

# Driving play theme: A minor, four-on-the-floor, pumping octave bass, a saw lead over a pad.
PLAY = Track(
    name="music_play",
    bpm=140,
    chords="Am F C G  Am F C E  F G Am Am  Dm Am E Am  F G E E",
    melody="""
        A4:3 C5:3 E5:2 A5:2 G5:2 E5:2 C5:2
        F5:3 A5:3 C6:2 A5:2 F5:2 C5:2 F5:2
        E5:3 G5:3 C6:2 G5:2 E5:2 D5:2 C5:2
        D5:3 G5:3 B5:2 D6:4 B5:2 G5:2
        A5:2 A5:1 G5:1 A5:2 C6:2 B5:2 A5:2 E5:4
        F5:2 F5:1 E5:1 F5:2 A5:2 G5:2 F5:2 C5:4
        E5:2 E5:1 D5:1 E5:2 G5:2 C6:2 B5:2 G5:4
        G#5:4 B5:4 E6:4 D6:2 B5:2
        C6:2 A5:2 F5:2 A5:2 C6:2 F6:2 E6:2 C6:2
        D6:2 B5:2 G5:2 B5:2 D6:2 G6:2 F6:2 D6:2
        E6:6 D6:2 C6:4 B5:4
        A5:8 -:4 E5:2 G5:2
        A5:3 F5:3 D5:2 F5:2 A5:2 D6:4
        C6:3 A5:3 E5:2 A5:2 C6:2 E6:4
        D6:2 B5:2 G#5:2 E5:2 G#5:2 B5:2 D6:4
        C6:4 B5:2 A5:2 E5:8
        -:2 F5:2 A5:2 C6:2 -:2 C6:2 A5:2 F5:2
        -:2 G5:2 B5:2 D6:2 -:2 D6:2 B5:2 G5:2
        E5:2 G#5:2 B5:2 E6:2 G#5:2 B5:2 E6:2 G#5:2
        B5:4 G#5:2 E5:2 D5:2 B4:2 G#4:2 B4:2
    """,
    lead="saw",
    bass="1:2 1:2 8:2 1:2 1:2 8:2 1:2 5:2",
    bass_voice="saw",
    pad=True,
    drums={
        "kick": ["X...X...X...X..."],
        "snare": ["....X.......X...", "....X.......X...", "....X.......X...",
                  "....X.......XgXx"],
        "hat": ["xgxgxgxgxgxgxgxg"],
        "open": ["..x...x...x...x."],
    },
    levels={"melody": 0.32, "bass": 0.6, "pad": 0.1, "drums": 0.75},
    reverb=(1.2, 0.25, 0.15),
    gate=0.8,
)

# Sombre game-over theme: D minor, slow, a breathy lead over a pad, soft kick and rim.
OVER = Track(
    name="music_over",
    bpm=84,
    chords="Dm Bb Gm A  Dm Bb Gm A  Bb Gm A A",
    melody="""
        -:4 A4:4 F4:4 E4:2 D4:2
        F4:8 D4:4 Bb3:4
        G4:4 Bb4:4 D5:6 C5:2
        C#5:6 B4:2 A4:8
        D5:6 C5:2 A4:4 F4:4
        D5:6 C5:2 Bb4:4 F4:4
        G4:4 A4:4 Bb4:4 D5:4
        E5:8 C#5:8
        F5:6 E5:2 D5:4 Bb4:4
        D5:6 C5:2 Bb4:4 G4:4
        A4:4 Bb4:2 A4:2 G4:4 E4:4
        C#4:4 E4:4 A4:8
    """,
    lead="flute",
    bass="1:12 5:4",
    bass_voice="soft",
    pad=True,
    drums={
        "soft_kick": ["x.........x.....", "x.........x...g."],
        "rim": ["........x......."],
        "hat": ["g...g...g...g..."],
    },
    levels={"melody": 0.55, "bass": 0.6, "pad": 0.16, "drums": 0.5},
    reverb=(2.2, 0.55, 0.3),
    gate=0.95,
)

TRACKS = [TITLE, PLAY, OVER]
