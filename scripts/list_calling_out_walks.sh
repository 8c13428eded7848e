#!/usr/bin/env bash
# Lists the engine's loops whose body calls code the engine does not own:
# a virtual a game may override, a callback, a listener, a hook, a script, a
# record's Save, Load, NetworkSave or NetworkLoad. Such a loop must keep
# itself whole whatever the callee does (docs/architecture.md, "Walks that
# call out"), so each one is listed there with its guard.
#
#   scripts/list_calling_out_walks.sh            # one line a walk: KEY<TAB>names called
#   scripts/list_calling_out_walks.sh --check [MAP]
#       # exits non-zero naming each walk MAP (default docs/architecture.md)
#       # does not list, and names the listed ones no longer found
#   scripts/list_calling_out_walks.sh --names    # the names counted as calling out
#
# A walk's key is its file and the function that holds the loop,
# "framework/Marrowgate_Layer.cpp:Layer::Update": several loops of one
# function are one walk, and a key does not move when lines do. A loop is a
# for, while or do statement, or the lambda handed to a ForEach... function
# or std::for_each; a walked list's ForEach or ForEachUntil
# (Core::WalkedList) is a walk whatever its visit calls. The names come from the engine's headers: every virtual
# member function (but those of the interfaces only the engine implements,
# listed below), every std::function and function-pointer member or
# parameter, and the script calls; a name that contains Callback, Listener,
# Hook or Handler counts too. The census is textual: a call of an engine
# function that shares a virtual's name is listed, and the map marks it as a
# walk that calls out to nothing the engine does not own.
#
# Needs bash, grep, sed, sort, a POSIX awk and Universal Ctags (ctags).
set -euo pipefail

mode=list
map=docs/architecture.md
case "${1:-}" in
  --check) mode=check; map=${2:-$map} ;;
  --names) mode=names ;;
  "") ;;
  -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "unknown argument: $1" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
modules=(core graphics framework collision physics audio gui network)

# Interfaces whose virtuals only the engine implements and whose
# implementations call nothing of a game's: the renderer and its resources
# (the OpenGL renderer), the platform's devices and window, the input
# devices, the byte streams, the geometry and collision shapes. (The network
# layer's view of the game, network/Network_World.h, is counted: framework
# implements it with the game's records, clones and layers.)
engine_only_interfaces='
graphics/Renderer_IRenderer.h
graphics/Renderer_BufferObject.h
graphics/Renderer_Texture.h
graphics/Renderer_State.h
graphics/Renderer_TexturingState.h
graphics/Renderer_RasterCommand.h
core/PAL_Input.h
core/PAL_Window.h
core/Input_Mouse.h
core/Input_Keyboard.h
core/Input_KeyRecord.h
core/Internal_Keyboard.h
core/Core_File.h
core/Math_Ray2D.h
core/Math_LineSegment2D.h
core/Math_Line2D.h
core/Math_Circle2D.h
collision/Collision_NarrowPhase.h
collision/Collision_StaticShapes.h
collision/Collision_DynamicShapes.h
collision/Collision_CollisionActor.h
collision/Collision_TileMap.h
collision/Collision_MarrowRect.h
'

# Virtuals every class has that answer a fact and call nothing else: the
# class name the registry reads, a type tag, the object's size, and the push
# of its script word (a userdata; no script runs).
plain_virtuals='GetClassName GetType GetSize PushToScript'

# Callables whose names are those of the standard library's and the
# system's own calls (a smart pointer's get, a stream's read): the script
# binding's accessor entries and the predicates the engine hands itself.
plain_callables='get set test'

script_calls='CallHook CallForPointAndVector CallPushedHook RunFile RunCached RunFileQuietly
RunCachedQuietly RunLoadedChunk StartObjectScript StartPeerScript RunScript StartScript lua_pcall lua_call'

record_calls='Save Load NetworkSave NetworkLoad'

headers() {
  local module
  for module in "${modules[@]}"; do
    ls "$module"/*.h
  done | grep -vxF -f <(printf '%s\n' $engine_only_interfaces)
}

sources() {
  local module
  for module in "${modules[@]}"; do
    ls "$module"/*.h "$module"/*.cpp
  done
}

# The headers' virtual member functions (destructors aside).
virtual_names() {
  headers | xargs cat | tr '\n' ' ' | grep -oE 'virtual[^;{}()]*\(' |
    sed -E 's/[[:space:]]*\($//; s/.*[^A-Za-z0-9_~]//' | grep -v '^~' | sort -u |
    grep -vxF -f <(printf '%s\n' $plain_virtuals)
}

# Members and parameters that hold a callable: std::function and function
# pointers.
callable_names() {
  sources | xargs cat | tr '\n' ' ' |
    grep -oE 'std::function<[^;{}]*>[[:space:]]*&?[[:space:]]*[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;,)=]' |
    sed -E 's/[[:space:]]*[;,)=]$//; s/.*[^A-Za-z0-9_]//' | sort -u
  sources | xargs cat | grep -oE '\(\*[[:space:]]*[A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*\(' |
    sed -E 's/^\(\*[[:space:]]*//; s/\).*//' | sort -u
  # Members and parameters of a named function-pointer type.
  local types
  types=$(sources | xargs cat | grep -oE 'using[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*=[^;]*\(\*\)' |
    sed -E 's/^using[[:space:]]+//; s/[[:space:]]*=.*//' | sort -u | paste -sd'|')
  if [ -n "$types" ]; then
    sources | xargs cat | grep -oE "\\b($types)[[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[;=,)]" |
      sed -E 's/[[:space:]]*[;=,)]$//; s/.*[[:space:]]//' | sort -u
  fi
}

outside_names() {
  { virtual_names; callable_names | grep -vxF -f <(printf '%s\n' $plain_callables);
    printf '%s\n' $script_calls $record_calls; } | sort -u
}

if [ "$mode" = names ]; then
  outside_names
  exit 0
fi

names_regex=$(outside_names | paste -sd'|')

# Each loop that calls out: FILE<TAB>LINE<TAB>names, one line a loop.
# Comments, strings and character literals are blanked first (newlines
# kept), then every loop's body is matched against the names.
find_loops() {
  awk -v names="$names_regex" '
    function blank(text,   out, i, n, c, d, state) {
      out = ""; n = length(text); state = ""
      for (i = 1; i <= n; i++) {
        c = substr(text, i, 1); d = substr(text, i + 1, 1)
        if (state == "") {
          if (c == "/" && d == "/") state = "line"
          else if (c == "/" && d == "*") { state = "block"; out = out "  "; i++; continue }
          else if (c == "\"") state = "string"
          else if (c == "\x27" && substr(text, i - 1, 1) !~ /[0-9A-Za-z_]/) state = "char"
          out = out (state == "" || state == "string" || state == "char" ? c : " ")
          continue
        }
        if (state == "line") { if (c == "\n") { state = ""; out = out c } else out = out " "; continue }
        if (state == "block") {
          if (c == "*" && d == "/") { state = ""; out = out "  "; i++ }
          else out = out (c == "\n" ? c : " ")
          continue
        }
        # Inside a string or a character literal.
        if (c == "\\") { out = out "  "; i++; continue }
        if ((state == "string" && c == "\"") || (state == "char" && c == "\x27")) { state = ""; out = out c; continue }
        out = out (c == "\n" ? c : " ")
      }
      return out
    }
    # The index of the bracket closing the one at start, or 0.
    function closing(text, start,   open, closer, depth, i, n, c) {
      open = substr(text, start, 1); closer = (open == "(" ? ")" : "}")
      depth = 0; n = length(text)
      for (i = start; i <= n; i++) {
        c = substr(text, i, 1)
        if (c == open) depth++
        else if (c == closer && --depth == 0) return i
      }
      return 0
    }
    # The end of the statement starting at start: its block, or its
    # semicolon outside brackets.
    function statement_end(text, start,   i, n, c, depth) {
      n = length(text)
      while (start <= n && substr(text, start, 1) ~ /[ \t\n]/) start++
      if (substr(text, start, 1) == "{") return closing(text, start)
      depth = 0
      for (i = start; i <= n; i++) {
        c = substr(text, i, 1)
        if (c == "(" || c == "{" || c == "[") depth++
        else if (c == ")" || c == "}" || c == "]") depth--
        else if (c == ";" && depth == 0) return i
      }
      return n
    }
    function called(body,   found, rest, name, seen) {
      found = ""; rest = body
      while (match(rest, "(^|[^A-Za-z0-9_])(" names ")[ \t\n]*\\(")) {
        name = substr(rest, RSTART, RLENGTH)
        sub(/^[^A-Za-z0-9_]/, "", name); sub(/[ \t\n]*\($/, "", name)
        if (index(" " found " ", " " name " ") == 0) found = found (found == "" ? "" : " ") name
        rest = substr(rest, RSTART + RLENGTH)
      }
      rest = body
      while (match(rest, "[A-Za-z0-9_]*(Callback|callback|Listener|listener|Hook|hook|Handler|handler)[A-Za-z0-9_]*[ \t\n]*\\(")) {
        name = substr(rest, RSTART, RLENGTH); sub(/[ \t\n]*\($/, "", name)
        if (index(" " found " ", " " name " ") == 0) found = found (found == "" ? "" : " ") name
        rest = substr(rest, RSTART + RLENGTH)
      }
      return found
    }
    function scan(file, text,   rest, offset, at, word, open, closer, body_end, body, line, counted, found, between) {
      text = blank(text)
      rest = text; offset = 0; line = 1; counted = 0
      while (match(rest, "(^|[^A-Za-z0-9_])(for|while|do|ForEach[A-Za-z0-9_]*|for_each)[ \t\n]*[({]")) {
        at = offset + RSTART
        word = substr(rest, RSTART, RLENGTH)
        sub(/^[^A-Za-z_]/, "", word)
        if (substr(text, at, 1) !~ /[A-Za-z_]/) at++
        open = offset + RSTART + RLENGTH - 1
        offset = open; rest = substr(text, open + 1)
        sub(/[ \t\n]*[({]$/, "", word)
        if (word == "do") {
          if (substr(text, open, 1) != "{") continue
          body_end = closing(text, open); body = substr(text, open, body_end - open + 1)
        } else {
          if (substr(text, open, 1) != "(") continue
          closer = closing(text, open)
          if (closer == 0) continue
          if (word == "for" || word == "while") {
            body_end = statement_end(text, closer + 1)
            # A do loop`s closing while has no body of its own.
            body = substr(text, closer + 1, body_end - closer)
            if (word == "while") body = substr(text, open, closer - open + 1) body
          } else
            body = substr(text, open, closer - open + 1)
        }
        found = called(body)
        # The ForEach of a walked list is a walk whatever its visit calls: the
        # list is walked so because its visits call out.
        if (found == "" && (word == "ForEach" || word == "ForEachUntil") && substr(text, at - 1, 1) ~ /[.>]/)
          found = word
        if (found == "") continue
        between = substr(text, counted + 1, at - counted)
        line += gsub(/\n/, "\n", between)
        counted = at
        printf "%s\t%d\t%s\n", file, line, found
      }
    }
    FNR == 1 && NR > 1 { scan(previous, content) }
    FNR == 1 { content = ""; previous = FILENAME }
    { content = content $0 "\n" }
    END { if (NR > 0) scan(previous, content) }
  ' "$@"
}

# The function around each line, from ctags: FILE<TAB>START<TAB>END<TAB>NAME.
function_ranges() {
  ctags --output-format=u-ctags --fields=+neZ --kinds-C++=f --language-force=C++ -o - "$@" |
    awk -F'\t' '
      {
        start = end = ""; scope = ""
        for (i = 4; i <= NF; i++) {
          if ($i ~ /^line:/) start = substr($i, 6)
          else if ($i ~ /^end:/) end = substr($i, 5)
          else if ($i ~ /^scope:class:|^scope:struct:/) { scope = $i; sub(/^scope:[a-z]*:/, "", scope) }
        }
        # Lambdas are not functions of their own: the walk is the function
        # around them. Anonymous namespaces name no scope.
        if (start == "" || end == "" || $1 ~ /^__anon/) next
        n = split(scope, parts, "::")
        name = (n > 0 && parts[n] !~ /^__anon/ ? parts[n] "::" : "") $1
        print $2 "\t" start "\t" end "\t" name
      }'
}

census() {
  local files
  mapfile -t files < <(sources)
  awk -F'\t' '
    FNR == NR { start[NR] = $2; stop[NR] = $3; name[NR] = $4; file[NR] = $1; count = NR; next }
    {
      best = ""; bestStart = -1
      for (i = 1; i <= count; i++)
        if (file[i] == $1 && start[i] <= $2 && stop[i] >= $2 && start[i] > bestStart) { best = name[i]; bestStart = start[i] }
      key = $1 ":" (best == "" ? "(file scope)" : best)
      n = split($3, called, " ")
      for (j = 1; j <= n; j++)
        if (index(" " calls[key] " ", " " called[j] " ") == 0) calls[key] = calls[key] (calls[key] == "" ? "" : " ") called[j]
    }
    END { for (key in calls) print key "\t" calls[key] }
  ' <(function_ranges "${files[@]}") <(find_loops "${files[@]}") | sort
}

if [ "$mode" = list ]; then
  census
  exit 0
fi

# The map's keys: the first cell of every table row that is a key in
# backquotes. A row whose second cell begins with "through" lists by hand a
# walk that reaches outside code through an engine function of another
# name, which the census does not see: it is not looked for.
rows=$(grep -E '^\| `[a-z]+/[A-Za-z0-9_]+\.(cpp|h):[^`]+` \|' "$map" || true)
mapped=$(printf '%s\n' "$rows" | sed -nE 's/^\| `([^`]+)`.*/\1/p' | sort -u)
by_hand=$(printf '%s\n' "$rows" | sed -nE 's/^\| `([^`]+)` \| through .*/\1/p' | sort -u)
found=$(census | cut -f1)
missing=$(comm -23 <(printf '%s\n' "$found") <(printf '%s\n' "$mapped") | sed '/^$/d')
stale=$(comm -13 <(printf '%s\n' "$found") <(printf '%s\n' "$mapped") | sed '/^$/d' |
  comm -23 - <(printf '%s\n' "$by_hand") | sed '/^$/d')
status=0
if [ -n "$missing" ]; then
  echo "Walks that call out and are missing from $map (add a row to its table of walks):"
  census | grep -F -f <(printf '%s\n' "$missing") | sed 's/^/  /'
  status=1
fi
if [ -n "$stale" ]; then
  echo "Rows of $map naming no walk found (the loop moved, was renamed or calls out no more):"
  printf '  %s\n' $stale
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "$(printf '%s\n' "$found" | wc -l) walks that call out, each in $map"
fi
exit "$status"
