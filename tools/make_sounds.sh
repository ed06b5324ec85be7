#!/usr/bin/env bash
# Builds every sound the game plays, from nothing but espeak-ng and sox.
#
#   tools/make_sounds.sh [OUTDIR]        (OUTDIR defaults to data/sound of this repository)
#
#   OUTDIR/mk/*.wav        the announcer: countdown, praise, taunts, round winners
#   OUTDIR/worms/*.wav     worm noises: eat1, eat2, death1 .. death12
#   OUTDIR/computer/*.wav  interface noises: connect
#
# Every file is WAV, 22050 Hz, mono, 16-bit signed PCM, starts and ends without silence and is
# brought to one common loudness, so a chomp is as loud as "Fatality!". The output is the same,
# byte for byte, on every run: espeak-ng has no randomness, and sox runs with a fixed random seed
# (the noise generators) and without dither.
#
# OUTDIR/computer/null.wav and null2.wav are the game's records file and its working copy, not
# sounds: this script never writes, deletes or reads them.
set -euo pipefail
export LC_ALL=C

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT=${1:-$ROOT/data/sound}

for tool in espeak-ng sox awk; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (run setup.sh)" >&2; exit 1; }
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
trap 'exit 1' INT TERM

RATE=22050
VOICE=en-us+m3          # the announcer: espeak-ng's American English with a male variant
TARGET_LOUDNESS=-14     # dB (K-weighted RMS), the loudness every cue is brought to
PEAK_CEILING=-1         # dBFS, no sample goes above this
MAX_LIMIT=6             # dB, the most a peaky sound is squeezed to reach that loudness

# Every sox call: fixed seed, no dither, only real problems reported.
sx() { sox -R -D -V"${SOX_VERBOSITY:-1}" "$@"; }   # SOX_VERBOSITY=2 shows clipping warnings
# Work files are 32-bit float, mono, at the game's rate.
W=(-r "$RATE" -c 1 -e floating-point -b 32)

# Leading and trailing silence off.
TRIM=(silence 1 0.003 0.25% reverse silence 1 0.003 0.25% reverse)

declare -a MADE=()

# loudness FILE: a K-weighted RMS level in dB (high-pass plus the +4 dB presence shelf that
# loudness meters use), so a boom and a hiss of the same figure sound about equally loud.
loudness() {
  sx "$1" -n gain -6 highpass 38 treble +4 1680 stats 2>&1 | awk '/^RMS lev dB/ {printf "%.2f", $4 + 6}'
}

# finish IN FOLDER NAME: trims, levels and writes OUTDIR/FOLDER/NAME.wav.
finish() {
  local in=$1 folder=$2 name=$3 dst="$OUT/$2/$3.wav" a="$TMP/fin.a.wav" b="$TMP/fin.b.wav"
  case "$folder/$name" in computer/null|computer/null2) echo "make_sounds: refusing $dst" >&2; exit 1 ;; esac
  sx "$in" "${W[@]}" "$a" norm "$PEAK_CEILING" "${TRIM[@]}"
  local boost cut pass left=$MAX_LIMIT
  # Quiet-but-peaky sounds get their boost through a limiter (MAX_LIMIT dB of it at most, in two
  # passes, since limiting costs a little loudness); then everything sits at the peak ceiling or
  # at the target loudness, whichever is lower.
  for pass in 1 2; do
    boost=$(awk -v l="$(loudness "$a")" -v t="$TARGET_LOUDNESS" -v m="$left" \
      'BEGIN { g = t - l; if (g < 0) g = 0; if (g > m) g = m; printf "%.2f", g }')
    left=$(awk -v m="$left" -v g="$boost" 'BEGIN { printf "%.2f", m - g }')
    sx "$a" "${W[@]}" "$b" gain -l "$(awk -v g="$boost" -v c="$PEAK_CEILING" 'BEGIN { printf "%.2f", g - c }')" \
      norm "$PEAK_CEILING"
    mv "$b" "$a"
  done
  mv "$a" "$b"
  cut=$(awk -v l="$(loudness "$b")" -v t="$TARGET_LOUDNESS" 'BEGIN { g = t - l; if (g > 0) g = 0; printf "%.2f", g }')
  mkdir -p "$OUT/$folder"
  sx "$b" -r "$RATE" -c 1 -e signed-integer -b 16 "$dst" gain "$cut" fade q 0.002 -0 0.004
  MADE+=("$folder/$name")
}

# ---------------------------------------------------------------------------------------------
# Announcer
# ---------------------------------------------------------------------------------------------

# speak OUT TEXT RATE PITCH: raw espeak-ng speech, normalised and trimmed.
speak() {
  espeak-ng -v "$VOICE" -s "$3" -p "$4" -a 140 -w "$TMP/speak.wav" "$2"
  sx "$TMP/speak.wav" "${W[@]}" "$1" norm -6 "${TRIM[@]}"
}

# The announcer's booth: deeper, chestier, a little gritty, with a short hall behind it.
# booth IN OUT CENTS REVERB [extra sox effects at the end]
booth() {
  local in=$1 out=$2 cents=$3 room=$4
  shift 4
  sx "$in" "${W[@]}" "$out" \
    pitch "$cents" \
    gain -8 bass +8 110 equalizer 2800 1.2q +3 \
    overdrive 6 25 \
    compand 0.004,0.12 -70,-70,-40,-24,-20,-10,0,-5 -4 \
    echo 0.8 0.9 55 0.18 \
    pad 0 0.5 reverb "$room" 45 40 100 6 \
    norm -3 "$@"
}

# announce NAME TEXT [RATE PITCH CENTS REVERB]
announce() {
  local name=$1 text=$2 rate=${3:-130} pitch=${4:-38} cents=${5:--350} room=${6:-28}
  speak "$TMP/$name.v.wav" "$text" "$rate" "$pitch"
  booth "$TMP/$name.v.wav" "$TMP/$name.b.wav" "$cents" "$room"
  finish "$TMP/$name.b.wav" mk "$name"
}

# One laugh syllable: syllable OUT PHONEMES PITCH RATE KEEP(seconds)
syllable() {
  espeak-ng -v "$VOICE" -s "$4" -p "$3" -a 140 -w "$TMP/syl.wav" "[[$2]]"
  sx "$TMP/syl.wav" "${W[@]}" "$1" norm -6 "${TRIM[@]}" trim 0 "$5" fade q 0.004 -0 0.06
}

# laugh NAME CENTS REVERB GAP "PHONEMES,PITCH,RATE,KEEP ..."
# The syllables are strung together with GAP seconds between them, then go through the booth.
laugh() {
  local name=$1 cents=$2 room=$3 gap=$4 i=0 parts=() ph p r k
  for s in $5; do
    IFS=, read -r ph p r k <<<"$s"
    syllable "$TMP/$name.s$i.wav" "$ph" "$p" "$r" "$k"
    sx "$TMP/$name.s$i.wav" "${W[@]}" "$TMP/$name.g$i.wav" pad 0 "$gap"
    parts+=("$TMP/$name.g$i.wav")
    i=$((i + 1))
  done
  sx "${parts[@]}" "${W[@]}" "$TMP/$name.v.wav"
  booth "$TMP/$name.v.wav" "$TMP/$name.b.wav" "$cents" "$room" tremolo 6 15
  finish "$TMP/$name.b.wav" mk "$name"
}

make_announcer() {
  # Countdown
  announce round        "Round"                 120 36 -350 25
  announce 1            "One!"                  130 38 -350 25
  announce 2            "Two!"                  130 38 -350 25
  announce 3            "Three!"                130 38 -350 25
  announce 4            "Four!"                 130 38 -350 25
  announce fight        "Fight!"                140 45 -300 30

  # Praise and finishing calls
  announce fatality     "Fatality!"             125 40 -380 35
  announce animality    "Animality!"            130 40 -380 35
  announce babality     "Babality!"             130 48 -300 35
  announce flawless     "Flawless victory!"     135 38 -350 32
  announce excelent     "Excellent!"            125 40 -350 30
  announce outstand     "Outstanding!"          130 40 -350 30
  announce superb       "Superb!"               120 40 -350 30
  announce welldone     "Well done!"            125 38 -350 30

  # Taunts
  announce prepdie      "Prepare to die!"       130 34 -400 30
  announce willdie      "You will die!"         125 32 -420 30
  announce never        "Never!"                120 32 -420 30
  announce easy         "Too easy!"             125 36 -380 28
  announce still_trying "Still trying?"         130 40 -380 28
  announce make_laugh   "You make me laugh!"    140 36 -400 28
  announce fool         "You fool!"             120 32 -420 30
  announce nuthin       "You are nothing!"      135 32 -420 30
  announce iwin         "I win!"                120 34 -420 32
  announce yousuck      "You suck!"             125 34 -400 28
  announce destiny      "Choose your destiny!"  135 36 -400 40

  # Round winners
  announce green        "Green!"                125 38 -350 28
  announce orange       "Orange!"               125 38 -350 28
  announce blue         "Blue!"                 125 38 -350 28
  announce red          "Red!"                  125 38 -350 28
  announce wins         "Wins!"                 125 36 -350 32

  # Three evil laughs: a falling "mwah-ha-ha", a slow deep "ho ho ho", a rising cackle.
  laugh laugh1 -450 35 0.035 \
    "mwA:,72,190,0.30 hA:,66,260,0.17 hA:,60,260,0.17 hA:,54,260,0.17 hA:,48,260,0.17 hA:,40,240,0.30"
  laugh laugh2 -650 45 0.07 \
    "hoU,40,170,0.26 hoU,34,170,0.24 hoU,28,170,0.24 hoU,22,160,0.38"
  laugh laugh3 -250 30 0.02 \
    "hi:,55,300,0.12 hi:,62,300,0.12 hi:,69,300,0.12 hi:,76,300,0.12 hA:,88,260,0.17 hA:,78,260,0.17 hA:,66,240,0.28"
}

# ---------------------------------------------------------------------------------------------
# Effects from sox synth
# ---------------------------------------------------------------------------------------------

# gen OUT SYNTH-AND-EFFECTS...: a generated sound, with headroom for what follows.
gen() { local out=$1; shift; sx -n "${W[@]}" "$out" "$@" gain -6; }
# noise OUT LEN COLOUR CENTRE Q [effects]: a band of noise with a fast attack and a decaying tail.
noise() {
  local out=$1 len=$2 colour=$3 centre=$4 q=$5
  shift 5
  gen "$out" synth "$len" "$colour" bandpass "$centre" "${q}q" fade q 0.002 -0 "$(awk -v l="$len" 'BEGIN{print l*0.8}')" "$@"
}
# at OUT IN SECONDS: IN, started SECONDS later.
at() { sx "$2" "${W[@]}" "$1" pad "$3"; }
# mix OUT IN...: all INs played together.
mix() { local out=$1; shift; sx -m "$@" "${W[@]}" "$out"; }
# seq OUT IN...: the INs one after another.
seq_() { local out=$1; shift; sx "$@" "${W[@]}" "$out"; }

T() { echo "$TMP/fx.$1.wav"; }

make_eat() {
  # eat1: a four-bite crunch over a soft thump.
  noise "$(T e1a)" 0.030 whitenoise 2600 1.0
  noise "$(T e1b)" 0.025 whitenoise 1700 1.2
  noise "$(T e1c)" 0.045 whitenoise 2200 0.9
  noise "$(T e1d)" 0.035 whitenoise 1500 1.0
  sx -n "${W[@]}" "$(T e1gap)" trim 0 0.018
  seq_ "$(T e1crunch)" "$(T e1a)" "$(T e1gap)" "$(T e1b)" "$(T e1gap)" "$(T e1c)" "$(T e1gap)" "$(T e1d)"
  gen "$(T e1thump)" synth 0.13 sine 230/70 fade q 0.003 -0 0.09
  mix "$(T e1)" "$(T e1crunch)" "$(T e1thump)"
  sx "$(T e1)" "${W[@]}" "$(T e1f)" overdrive 4 30 pad 0 0.02
  finish "$(T e1f)" worms eat1

  # eat2: a wet click and a gulp that bubbles up, then drops.
  noise "$(T e2click)" 0.018 whitenoise 4200 0.8
  gen "$(T e2up)" synth 0.085 sine 150/520 fade q 0.005 -0 0.02
  gen "$(T e2down)" synth 0.075 sine 430/170 fade q 0.005 -0 0.05
  seq_ "$(T e2gulp)" "$(T e2up)" "$(T e2down)"
  at "$(T e2gulpd)" "$(T e2gulp)" 0.008
  mix "$(T e2)" "$(T e2click)" "$(T e2gulpd)"
  sx "$(T e2)" "${W[@]}" "$(T e2f)" bass +4 150 overdrive 3 20
  finish "$(T e2f)" worms eat2
}

make_deaths() {
  local d

  # 1: splat. A wet thud and a spray of noise, then two drips.
  gen "$(T d1thud)" synth 0.16 sine 140/45 fade q 0.002 -0 0.12
  noise "$(T d1spray)" 0.34 brownnoise 900 0.5 lowpass 2600
  gen "$(T d1drip)" synth 0.045 sine 1300/650 fade q 0.002 -0 0.035
  at "$(T d1drip1)" "$(T d1drip)" 0.36
  at "$(T d1drip2)" "$(T d1drip)" 0.50
  mix "$(T d1)" "$(T d1thud)" "$(T d1spray)" "$(T d1drip1)" "$(T d1drip2)"
  finish "$(T d1)" worms death1

  # 2: squelch. A word said into mud: pitched far down, flanged and muffled.
  espeak-ng -v "$VOICE" -s 170 -p 20 -w "$TMP/d2.raw.wav" "[[skw'Elt_S]]"
  sx "$TMP/d2.raw.wav" "${W[@]}" "$(T d2)" norm -6 "${TRIM[@]}" pitch -900 \
    flanger 2 6 -40 80 4 sine 25 lowpass 1800 bass +6 200 overdrive 8 40 norm -6
  finish "$(T d2)" worms death2

  # 3: zap. A square wave diving from a whine to a buzz, chopped by a fast tremolo.
  gen "$(T d3)" synth 0.42 square 2400-110 gain -6 tremolo 38 80 lowpass 6000 \
    fade q 0.002 -0 0.12 overdrive 6 20
  finish "$(T d3)" worms death3

  # 4: descending boing. A wobbling tone sliding down two octaves and a bit.
  gen "$(T d4)" synth 0.62 sine 13 gain -8 synth 0.62 sine fmod 820/95 \
    fade q 0.004 -0 0.18
  finish "$(T d4)" worms death4

  # 5: crunch. Five bone-dry cracks of noise, quickening, over a low knock.
  local parts=()
  for d in "0.040 2300" "0.030 1600" "0.035 2800" "0.025 1900" "0.050 1300"; do
    set -- $d
    noise "$(T d5n$2)" "$1" whitenoise "$2" 0.8
    sx -n "${W[@]}" "$(T d5g$2)" trim 0 0.022
    parts+=("$(T d5n$2)" "$(T d5g$2)")
  done
  seq_ "$(T d5crunch)" "${parts[@]}"
  gen "$(T d5knock)" synth 0.14 sine 95/50 fade q 0.002 -0 0.1
  mix "$(T d5)" "$(T d5crunch)" "$(T d5knock)"
  sx "$(T d5)" "${W[@]}" "$(T d5f)" overdrive 10 40
  finish "$(T d5f)" worms death5

  # 6: electrocuted. A mains buzz that fizzles out, with sparks on top.
  gen "$(T d6buzz)" synth 0.55 sawtooth 62 synth 0.55 square mix 124 \
    overdrive 18 30 tremolo 17 70 fade q 0.004 -0 0.25
  noise "$(T d6spark)" 0.5 whitenoise 5000 1.4 tremolo 41 95
  mix "$(T d6)" "$(T d6buzz)" "$(T d6spark)"
  finish "$(T d6)" worms death6

  # 7: "Bleurgh". A groan gone down the drain.
  espeak-ng -v "$VOICE" -s 140 -p 30 -w "$TMP/d7.raw.wav" "[[bl'3::g]]"
  sx "$TMP/d7.raw.wav" "${W[@]}" "$(T d7)" norm -6 "${TRIM[@]}" pitch -700 \
    bend 0.05,-500,0.35 overdrive 12 30 chorus 0.6 0.8 40 0.4 0.3 2 -t \
    lowpass 2400 norm -6
  finish "$(T d7)" worms death7

  # 8: pop and deflate. A bang, then the air going out of a falling whistle.
  noise "$(T d8pop)" 0.03 whitenoise 1800 0.5 overdrive 10
  noise "$(T d8air)" 0.6 pinknoise 2600 1.5 tremolo 9 30
  gen "$(T d8whistle)" synth 0.6 sine 1100/260 gain -10 fade q 0.05 -0 0.2
  mix "$(T d8hiss)" "$(T d8air)" "$(T d8whistle)"
  at "$(T d8hissd)" "$(T d8hiss)" 0.02
  mix "$(T d8)" "$(T d8pop)" "$(T d8hissd)"
  finish "$(T d8)" worms death8

  # 9: squish. A soft word pressed flat: pitched down, bubbling chorus, boxy band.
  espeak-ng -v "$VOICE" -s 160 -p 45 -w "$TMP/d9.raw.wav" "[[spl'u:S]]"
  sx "$TMP/d9.raw.wav" "${W[@]}" "$(T d9)" norm -6 "${TRIM[@]}" pitch -500 \
    bend 0,400,0.15 0.15,-900,0.3 chorus 0.5 0.9 55 0.4 0.25 8 -s \
    bandpass 900 0.6q bass +5 norm -6
  finish "$(T d9)" worms death9

  # 10: slide whistle down, ending on a bump.
  gen "$(T d10slide)" synth 0.55 sine 7 gain -10 synth 0.55 sine fmod 1900/240 \
    fade q 0.01 -0 0.06
  gen "$(T d10bump)" synth 0.15 sine 110/50 fade q 0.002 -0 0.12
  noise "$(T d10dust)" 0.12 brownnoise 700 0.7
  mix "$(T d10b)" "$(T d10bump)" "$(T d10dust)"
  seq_ "$(T d10)" "$(T d10slide)" "$(T d10b)"
  finish "$(T d10)" worms death10

  # 11: blown up. A crack and a rumbling boom that dies away.
  noise "$(T d11crack)" 0.04 whitenoise 3000 0.5
  gen "$(T d11boom)" synth 0.85 brownnoise lowpass 700 lowpass 700 bass +10 60 \
    overdrive 12 20 fade p 0.004 -0 0.75
  gen "$(T d11sub)" synth 0.35 sine 70/32 fade q 0.002 -0 0.3
  mix "$(T d11)" "$(T d11crack)" "$(T d11boom)" "$(T d11sub)"
  finish "$(T d11)" worms death11

  # 12: a squeak that falls away: a tiny "eep!" wound up high, then drooping.
  espeak-ng -v "$VOICE" -s 160 -p 70 -w "$TMP/d12.raw.wav" "[[j'i:p]]"
  sx "$TMP/d12.raw.wav" "${W[@]}" "$(T d12v)" norm -6 "${TRIM[@]}" pitch 900 \
    bend 0.08,-1400,0.3 echo 0.8 0.6 45 0.35 pad 0 0.03 norm -6
  gen "$(T d12plop)" synth 0.09 sine 600/180 fade q 0.002 -0 0.07
  seq_ "$(T d12)" "$(T d12v)" "$(T d12plop)"
  finish "$(T d12)" worms death12
}

make_computer() {
  # connect: three dial blips, a carrier that answers, and a burst of handshake hiss.
  local parts=() f
  for f in "697 1209" "770 1336" "852 1477"; do
    set -- $f
    gen "$(T c$1)" synth 0.07 sine "$1" synth 0.07 sine mix "$2" fade q 0.004 -0 0.01
    sx -n "${W[@]}" "$(T cg$1)" trim 0 0.035
    parts+=("$(T c$1)" "$(T cg$1)")
  done
  seq_ "$(T cdial)" "${parts[@]}"
  gen "$(T ccarrier)" synth 0.22 sine 2100 fade q 0.005 -0 0.01
  gen "$(T cwarble)" synth 0.25 square 30 gain -6 synth 0.25 sine fmod 1500 \
    synth 0.25 sine mix 980 fade q 0.004 -0 0.04
  noise "$(T chiss)" 0.28 whitenoise 1800 0.4 tremolo 23 60
  mix "$(T cscreech)" "$(T cwarble)" "$(T chiss)"
  sx -n "${W[@]}" "$(T cpause)" trim 0 0.04
  seq_ "$(T c)" "$(T cdial)" "$(T cpause)" "$(T ccarrier)" "$(T cscreech)"
  sx "$(T c)" "${W[@]}" "$(T cf)" highpass 300 lowpass 5000
  finish "$(T cf)" computer connect
}

# A fresh set: the old cues go first, so nothing stale survives.
clear_old() {
  local f
  for f in "$OUT"/mk/*.wav "$OUT"/worms/*.wav "$OUT"/computer/connect.wav; do
    [ -e "$f" ] && rm -f -- "$f"
  done
  return 0
}

summary() {
  printf '\n%-22s %8s %9s %9s %9s %10s\n' "cue" "seconds" "peak dB" "RMS dB" "loudness" "bytes"
  local c f st len pk rms loud bytes total=0 bad=0
  for c in "${MADE[@]}"; do
    f="$OUT/$c.wav"
    st=$(sox "$f" -n stats 2>&1)
    len=$(soxi -D "$f")
    pk=$(awk '/^Pk lev dB/ {print $4}' <<<"$st")
    rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$st")
    loud=$(loudness "$f")
    bytes=$(stat -c %s "$f")
    total=$((total + bytes))
    printf '%-22s %8.3f %9s %9s %9s %10d\n' "$c" "$len" "$pk" "$rms" "$loud" "$bytes"
    # A clipped, silent or overlong cue is an error.
    if ! awk -v p="$pk" -v r="$rms" -v l="$len" -v c="$c" 'BEGIN {
          lim = 1.6
          if (c ~ /^mk\/laugh/) lim = 2.5
          else if (c == "mk/destiny" || c == "mk/flawless") lim = 1.9
          else if (c ~ /^worms\/eat/) lim = 0.4
          else if (c ~ /^worms\//) lim = 1.0
          exit !(p <= -0.5 && r > -30 && l > 0.05 && l <= lim) }'; then
      echo "  ^ out of bounds" >&2
      bad=$((bad + 1))
    fi
  done
  printf '%d files, %d bytes\n' "${#MADE[@]}" "$total"
  [ "$bad" -eq 0 ] || { echo "make_sounds: $bad cue(s) out of bounds" >&2; exit 1; }
}

mkdir -p "$OUT/mk" "$OUT/worms" "$OUT/computer"
clear_old
make_announcer
make_eat
make_deaths
make_computer
summary
