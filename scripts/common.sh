# Shared by the scripts: paths, the package list, the sanitizer options, the children a script
# starts and its private Xvfb servers, all stopped when the script ends.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
# Parallel jobs for builds and tests; TAV_JOBS overrides the number of cores.
jobs=${TAV_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Large allocations on transparent huge pages. The textures take a few hundred MiB of fresh
# memory at start-up, and on a virtual machine each 4 KiB page faulted in costs microseconds:
# with 2 MiB pages the start-up is about half as long.
case "${GLIBC_TUNABLES:-}" in
  *glibc.malloc.hugetlb=*) ;;
  *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac

packages=(
  cmake make g++ pkg-config
  libglfw3-dev libglew-dev libassimp-dev libfreeimage-dev libglm-dev libfreetype-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-dejavu-core imagemagick xdotool
)

# Installs the packages named (default: the list above) that are not installed yet.
install_packages() {
  local p sudo_cmd="" missing=()
  [ $# -gt 0 ] || set -- "${packages[@]}"
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Mesa's driver, which libGL opens when a context is made and closes with the X connection.
mesa_driver() {
  local f
  for f in "/usr/lib/$(gcc -print-multiarch 2>/dev/null)/dri/swrast_dri.so" /usr/lib*/dri/swrast_dri.so; do
    [ -f "$f" ] && { echo "$f"; return 0; }
  done
  return 1
}

# Keeps Mesa's driver loaded until the process ends. Closed at XCloseDisplay, it takes its global
# variables along, and the blocks they still point to (caches it makes once, e.g. on the first
# glGenerateMipmap) would look leaked to LeakSanitizer and valgrind, with no name to tell them by.
keep_mesa_driver_loaded() {
  local preload
  preload=$(mesa_driver_preload) && export "$preload"
}

# The LD_PRELOAD=... setting that puts the driver first in the preloaded libraries.
mesa_driver_preload() {
  local driver
  driver=$(mesa_driver) && echo "LD_PRELOAD=$driver${LD_PRELOAD:+ $LD_PRELOAD}"
}

# Options of the sanitizer runtimes for a build made with TAV_SANITIZE (scripts/sanitize): stop at
# the first report, and leave the leaks of the system libraries out (scripts/lsan.supp says which).
# The preloaded driver comes before the runtime in the library list, which is safe here (it
# replaces no allocator), hence verify_asan_link_order=0.
sanitizer_options=(
  "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0"
)
use_sanitizer_options() {
  keep_mesa_driver_loaded
  export "${sanitizer_options[@]}"
}

# The same settings as NAME=value words in sanitizer_environment, for `env` to give one program. A
# script that starts many small commands gives them to its program only: with the driver preloaded,
# each grep or sleep takes most of a second of CPU to start.
sanitizer_environment=()
use_sanitizer_options_for_program() {
  local preload
  sanitizer_environment=()
  preload=$(mesa_driver_preload) && sanitizer_environment=("$preload")
  sanitizer_environment+=("${sanitizer_options[@]}")
}

sanitizer_report_pattern='ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer'

# True when the file holds a sanitizer report.
has_sanitizer_report() {
  grep -qE "$sanitizer_report_pattern" "$1"
}

# Everything a script starts in the background is ended when the script ends, however it ends:
# normal exit, error, Ctrl-C or SIGTERM. Bash runs no trap while a foreground command runs, so
# long commands go through run_child, whose wait a signal interrupts at once.
xvfb_pids=()
child_pids=()
exit_hooks=()

# Adds a command (a string for eval) to run when the script ends, before the Xvfb servers stop.
add_exit_hook() {
  exit_hooks+=("$1")
}

stop_children() {
  local pid
  for pid in "${child_pids[@]}"; do
    # Each child leads its own process group (setsid): end it with everything it started.
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${child_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  child_pids=()
}

run_exit_hooks() {
  local hook
  stop_children
  for hook in "${exit_hooks[@]}"; do
    eval "$hook" || true
  done
  exit_hooks=()
  stop_xvfb
}

trap run_exit_hooks EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command as a child of its own and waits for it; answers its exit status.
run_child() {
  local pid status=0
  setsid "$@" <&0 &
  pid=$!
  child_pids+=("$pid")
  wait "$pid" || status=$?
  forget_child "$pid"
  return "$status"
}

# Starts a command as a background child that the script's end stops; its pid is in $child_pid.
start_child() {
  setsid "$@" <&0 &
  child_pid=$!
  child_pids+=("$child_pid")
}

forget_child() {
  local pid kept=()
  for pid in "${child_pids[@]}"; do
    [ "$pid" != "$1" ] && kept+=("$pid")
  done
  child_pids=("${kept[@]}")
}

# Starts Xvfb on a free display number and exports DISPLAY; stop_xvfb (run at the script's end)
# ends it. TAV_DISPLAYS=first-last chooses the numbers tried (default 90-189). May be called more
# than once for several servers; each call sets DISPLAY to its own.
start_xvfb() {
  local n pid range=${TAV_DISPLAYS:-90-189}
  for n in $(seq "${range%-*}" "${range#*-}"); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
      continue
    fi
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    xvfb_pids+=("$pid")
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    # The server is ours only when the lock file names our process (another one may have won).
    if kill -0 "$pid" 2>/dev/null && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "Could not start Xvfb" >&2
  return 1
}

stop_xvfb() {
  local pid
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  xvfb_pids=()
}
