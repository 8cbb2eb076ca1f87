#!/usr/bin/env bash
# The demo installation: lays out a machine of the suite and runs the host shell on one build
# of the report module, printing the transcript.
#
#   bash demo/run.sh <module folder> [scenario]
#
# The report window reaches the application server daemon kvappserver, started for the run
# on a free loopback port; with KV_DEMO_SERVER=inprocess the client profile names the server
# "127.0.0.1" instead, and the server object is created inside the host's process. After
# the scenario every job the server stored is printed element by element, and the pictures
# the scenario took of the window (its "snapshot" lines) lie in the installation folder.
# KV_DEMO_DISPLAY=1 shows the report window on the X display (DISPLAY) for a person, in
# place of the demo's scenario (kvhost --display), until it is closed; a scenario named on
# the command line runs on the display first (it may end with wait-closed, which leaves the
# window to the person); KV_DEMO_HOST_ARGS gives
# further options of the host shell (for example --snapshot FILE); KV_DEMO_ROOT lays the
# installation out in another folder (a test's own).
#
# The module folder is the build's output folder of the library, <build>/out/90 or
# <build>/out/70; the host shell is <build>/out/bin/kvhost, and the installation is laid out
# under <build>/demo/90 or <build>/demo/70 (so that both can run at once).
#
# Layout (all below the installation; the platform maps drive C: to its c/ folder):
#   appserver.key                    the installation's application server key, made for the run
#                                    by kvappserver --make-key; platform.conf names it
#   platform.conf                    the platform's configuration (drive C:, the registry
#                                    store, the library folders, the temporary folder)
#   registry.txt                     the registry store: HKEY_LOCAL_MACHINE
#                                    Software\KVT\Trevalo with ClientPath and ServerPath
#   c/Trevalo/Client/TrevaloC.ini    the client profile (code pages, application server)
#   c/Trevalo/Client/C_PKG/          the client's work folder
#   c/Trevalo/Server/TrevaloS.ini    the server profile (databases, work folders)
#   c/Trevalo/Server/S_PKG/          the server's work folder (companion server modules)
#   c/Trevalo/Lang/                  language files
#   c/FileServer/                    the suite's file server, from which the module upgrader
#                                    fetches the companion server module GLDP41S.DLL into
#                                    S_PKG (demosrv/trevalo/s_pkg/gldp41s.dll.zip, the path of
#                                    its update descriptor in the suite database), with the
#                                    archive's signature beside it (gldp41s.dll.zip.sig)
#   operator.key, operator.pub       the file server operator's key pair, made for the run
#                                    by kvsign; the public key is the download library's
#                                    setting PublicKey, the secret key stays off drive C:
#   c/Temp/                          the temporary folder
#   suite.db                         the suite database of the host's helper objects, made
#                                    from demo/suite-seed.txt
#   scenario.txt                     the scenario the host shell runs (demo/scenario.txt
#                                    unless another is given)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
module="$(cd "${1:?usage: demo/run.sh <module folder> [scenario]}" && pwd)"
scenario_src="${2:-$here/scenario.txt}"
if [ ! -f "$module/GLDP41C.Dll" ]; then
  echo "demo/run.sh: $module holds no GLDP41C.Dll" >&2
  exit 1
fi
out="$(dirname "$module")"
build="$(dirname "$out")"
kvhost="$out/bin/kvhost"

# Another scenario than the demo's own gets an installation of its own beside it, so that
# runs of several scenarios may go on at once.
root="$build/demo/$(basename "$module")"
if [ "$scenario_src" != "$here/scenario.txt" ]; then
  root="$root-$(basename "$scenario_src" .txt)"
fi
root="${KV_DEMO_ROOT:-$root}"
c="$root/c"
rm -rf "$root"
mkdir -p "$c/Trevalo/Client/C_PKG" "$c/Trevalo/Server/S_PKG" "$c/Trevalo/Lang" "$c/Temp"

cat >"$root/platform.conf" <<EOF
# The demo machine: drive C: is the demo folder; the module's own build is a library folder.
drive.C = $c
registry = $root/registry.txt
library = $module
temp = $c/Temp
computer-name = DEMOPC
code-page = 936
appserver.key-file = $root/appserver.key
EOF
# The installation's application server key: the daemon asks every client to prove with it
# that it belongs to the installation.
"$out/bin/kvappserver" --make-key "$root/appserver.key"

cat >"$root/registry.txt" <<'EOF'
# The suite's installation key.
[HKEY_LOCAL_MACHINE\Software\KVT\Trevalo]
ClientPath = sz:C:\Trevalo\Client\
ServerPath = sz:C:\Trevalo\Server\
ProfileType = sz:0
[HKEY_CLASSES_ROOT\TalvikS.dmTalvik\InprocServer32]
EOF
printf '@ = sz:%s\nEntry = sz:KvCreateTalvikServer\n' "$out/bin/TalvikS.dll" >>"$root/registry.txt"

# The file server: the companion server module as the operator publishes it, zipped and
# signed with a key made here; the upgrader is switched on and the download library
# checks the signature against the public key before anything is installed.
fileserver="$c/FileServer/demosrv/trevalo/s_pkg"
mkdir -p "$fileserver"
(cd "$out/companion" && cmake -E tar cf "$fileserver/gldp41s.dll.zip" --format=zip GLDP41S.DLL)
"$out/bin/kvsign" keygen "$root/operator.key" "$root/operator.pub" >/dev/null
"$out/bin/kvsign" sign "$root/operator.key" "$fileserver/gldp41s.dll.zip"
cat >>"$root/registry.txt" <<EOF
[HKEY_LOCAL_MACHINE\Software\HNOV\Tolvenor]
GoAhead = sz:1
[HKEY_LOCAL_MACHINE\Software\HNOV\KVDownLoad]
FileServer = sz:C:\FileServer
PublicKey = sz:$(cat "$root/operator.pub")
EOF

cat >"$c/Trevalo/Client/TrevaloC.ini" <<'EOF'
[Client Components]
LangType=CHS
[CodePage]
UICodePage=936
DBCodePage=936
[Server Information]
ComputerName=localhost
ServerPort=@PORT@
SupportCallBack=0
[WorkDLLPath]
Path1=C_PKG\
EOF

cat >"$c/Trevalo/Server/TrevaloS.ini" <<'EOF'
[CodePage]
UICodePage=936
DBCodePage=936
[DBE Setting]
MainAlias=Prowen
MainDBType=MSSQL
MainDBName=DEMO
MainServerName=127.0.0.1
[WorkDLLPath]
Path1=S_PKG\
EOF

cp "$scenario_src" "$root/scenario.txt"

# The language files (MultiLanguage\CHS, CHT, ENG below each root); KV_DEMO_UI_CODE_PAGE
# (936, 950 or 437) picks the language the windows show.
cp -r "$here/MultiLanguage" "$c/Trevalo/Client/" && cp -r "$here/MultiLanguage" "$c/Trevalo/Server/"
sed -i "s/^UICodePage=936/UICodePage=${KV_DEMO_UI_CODE_PAGE:-936}/" "$c/Trevalo/Client/TrevaloC.ini" "$c/Trevalo/Server/TrevaloS.ini"

# The suite database the host's helper objects read, made from the documented seed.
"$out/bin/kvsuitedb" "$here/suite-seed.txt" "$root/suite.db" >/dev/null
export KV_SUITE_DB="$root/suite.db"

export KV_PLATFORM_CONFIG="$root/platform.conf"
export KV_REGISTRY="$root/registry.txt"
export KV_APPSERVER_DB="$root/appserver.db"

if [ "${KV_DEMO_SERVER:-daemon}" = inprocess ]; then
  # The server object in process: the address "127.0.0.1" and any port.
  sed -i "s/^ComputerName=localhost/ComputerName=127.0.0.1/; s/@PORT@/211/" "$c/Trevalo/Client/TrevaloC.ini"
else
  # The application server daemon for the run, on a free loopback port; stopped at the end.
  "$out/bin/kvappserver" --port 0 --port-file "$root/appserver.port" 2>"$root/appserver.log" &
  daemon=$!
  trap 'kill -TERM $daemon 2>/dev/null; wait $daemon 2>/dev/null || true' EXIT
  for _ in $(seq 500); do [ -s "$root/appserver.port" ] && break; sleep 0.01; done
  sed -i "s/@PORT@/$(cat "$root/appserver.port")/" "$c/Trevalo/Client/TrevaloC.ini"
fi

# The host runs in the installation folder: the scenario's pictures are written there.
host_args=(${KV_DEMO_HOST_ARGS:-})
if [ "${KV_DEMO_DISPLAY:-0}" = 1 ]; then
  host_args+=(--display "$module/GLDP41C.Dll")
  [ -z "${2:-}" ] || host_args+=("$root/scenario.txt")
else
  host_args+=("$module/GLDP41C.Dll" "$root/scenario.txt")
fi
(cd "$root" && "$kvhost" --user U01 --company C01 --db DEMO --extra "" "${host_args[@]}")
echo "--- what the application server stored"
"$out/bin/kvappserver" --list
for job in $("$out/bin/kvappserver" --list | sed -n 's/^job \([^ ]*\) .*/\1/p'); do
  echo "---"
  "$out/bin/kvappserver" --show "$job"
done
for png in "$root"/*.png; do
  [ -e "$png" ] && echo "--- picture of the window: $png"
done
exit 0
