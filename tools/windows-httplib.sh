#!/usr/bin/env bash
# windows-httplib.sh DEST: cpp-httplib for the Windows build, from Debian's
# source package of the version installed here (libcpp-httplib-dev), with
# Debian's patches applied and split into httplib.h and httplib.cc as
# Debian's own build splits it. Debian's binary package ships only the
# header of that split and a Linux library; the Windows build compiles
# httplib.cc itself.
#
# The source comes through apt from the same Debian archives as the
# machine's packages (their deb entries, read as deb-src), with a private
# list folder: the machine's apt set-up is left as it is, and apt checks
# the files against the archive's signed index.
set -euo pipefail
dest="$(realpath -m "$1")"

version="$(dpkg-query -W -f='${source:Version}' libcpp-httplib-dev 2>/dev/null)" || {
  echo "windows-httplib: libcpp-httplib-dev is not installed (run tools/setup.sh)" >&2
  exit 1
}
if [ "$(cat "$dest/.version" 2>/dev/null)" = "$version" ] && [ -f "$dest/httplib.cc" ]; then
  exit 0
fi

work="$dest.fetch"
rm -rf "$work" "$dest"
mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
fail_with() { # log
  cat "$1" >&2
  exit 1
}

# The Debian archives of the machine's own sources, as source archives:
# every deb822 stanza and every one-line entry of type deb with a Debian URI.
python3 - "$work/sources" <<'PY'
import glob, os, re, sys

out = sys.argv[1]
stanzas, lines = [], []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", stanza, re.M))
        if ("deb" in fields.get("Types", "").split() and "debian" in fields.get("URIs", "")
                and fields.get("Enabled", "yes") != "no"):
            stanzas.append(re.sub(r"^Types:.*$", "Types: deb-src", stanza.strip(), flags=re.M))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    if not os.path.isfile(path):
        continue
    for line in open(path):
        m = re.match(r"\s*deb(\s+\[[^]]*\])?\s+(\S*debian\S*\s.*)$", line)
        if m:
            lines.append("deb-src%s %s" % (m.group(1) or "", m.group(2)))
with open(os.path.join(out, "debian.sources"), "w") as f:
    f.write("\n\n".join(stanzas) + "\n" if stanzas else "")
with open(os.path.join(out, "debian.list"), "w") as f:
    f.write("\n".join(lines) + "\n" if lines else "")
PY
[ -s "$work/sources/debian.sources" ] || [ -s "$work/sources/debian.list" ] || {
  echo "windows-httplib: no Debian archive in the machine's apt sources" >&2
  exit 1
}

apt_options=(-q -o "Dir::Etc::SourceList=$work/sources/debian.list"
             -o "Dir::Etc::SourceParts=$work/sources"
             -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
apt-get "${apt_options[@]}" update >"$work/apt-update.log" 2>&1 || fail_with "$work/apt-update.log"
(cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "cpp-httplib=$version") \
  >"$work/apt-source.log" 2>&1 || fail_with "$work/apt-source.log"
dsc="$(find "$work/src" -maxdepth 1 -name 'cpp-httplib_*.dsc' | head -n 1)"
# apt has checked the files against the signed index; the keyring of
# Debian's developers, which dpkg-source would check the .dsc with, is
# not needed for that.
dpkg-source -x "$dsc" "$work/src/tree" >"$work/dpkg-source.log" 2>&1 ||
  fail_with "$work/dpkg-source.log"

mkdir -p "$dest"
python3 "$work/src/tree/split.py" --out "$dest" >/dev/null
cp "$work/src/tree/LICENSE" "$dest/LICENSE"
echo "$version" >"$dest/.version"
rm -rf "$work"
echo "windows-httplib: cpp-httplib $version from Debian's source package"
