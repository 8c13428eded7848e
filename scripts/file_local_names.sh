#!/usr/bin/env bash
# Lists the names that C++ source files define for themselves alone, one a
# line: "NAME<TAB>KIND<TAB>FILE:LINE", NAME qualified by the named
# namespaces around it (anonymous ones left out). These are the names that
# clash when the files are compiled as one unit (MARROW_UNITY):
#
#   - everything declared directly in an anonymous namespace, and the
#     enumerators of a plain enum declared there;
#   - static functions and variables at namespace scope;
#   - const and constexpr variables at namespace scope (neither inline nor
#     extern): their linkage is internal too;
#   - classes, structs, unions, enums and type aliases defined at namespace
#     scope of a source file: two files that define the same one break the
#     one-definition rule even apart;
#   - macros a source file defines.
#
#   scripts/file_local_names.sh FILE...
#
# Reads the files with Universal Ctags (Debian: universal-ctags).
set -euo pipefail

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "file_local_names.sh needs Universal Ctags: apt-get install universal-ctags" >&2
  exit 2
fi
(($#)) || exit 0

# A test reads as the function it defines (its name is unique in its program).
gtest_macros=()
for macro in TEST TEST_F TEST_P TYPED_TEST TYPED_TEST_P; do
  gtest_macros+=(-D "$macro(suite,name)=void suite##_##name##_Test()")
done

printf '%s\n' "$@" |
  ctags -L - -o - --language-force=C++ --kinds-C++=+d-p --fields=+KsZEn --fields-C++=+'{properties}' \
    --extras=-q --excmd=number "${gtest_macros[@]}" |
  awk -F'\t' '
    # One tag: name, file, line;", kind, then key:value fields.
    {
      n = ++count
      name[n] = $1; file[n] = $2; kind[n] = $4
      scopeKind[n] = ""; scopePath[n] = ""; props[n] = ""; line[n] = $3 + 0
      for (i = 5; i <= NF; ++i) {
        if ($i ~ /^scope:/) {
          s = substr($i, 7)
          scopeKind[n] = substr(s, 1, index(s, ":") - 1)
          scopePath[n] = substr(s, index(s, ":") + 1)
        } else if ($i ~ /^properties:/) {
          props[n] = substr($i, 12)
        }
      }
      if (kind[n] == "enum")
        enumScoped[scopePath[n] (scopePath[n] == "" ? "" : "::") name[n]] = (props[n] ~ /scopedenum/)
    }

    function isAnonymous(path) { return path ~ /(^|::)__anon/ }
    function named(path,    parts, k, i, out) {
      k = split(path, parts, "::"); out = ""
      for (i = 1; i <= k; ++i)
        if (parts[i] !~ /^__anon/) out = out parts[i] "::"
      return out
    }
    function parentOf(path) { return sub(/::[^:]+$/, "", path) ? path : "" }
    # The text of a line of a file, read once per file.
    function sourceLine(f, l,    text, i) {
      if (!(f in loaded)) {
        loaded[f] = 1
        for (i = 1; (getline text < f) > 0; ++i) lines[f, i] = text
        close(f)
      }
      return lines[f, l]
    }
    # A variable at namespace scope whose own type is const: constexpr, or
    # const after the last "*" (a pointer to const is not const itself).
    function isConstVariable(n,    text, before, star) {
      if (props[n] ~ /inline|extern/) return 0
      text = sourceLine(file[n], line[n])
      if (!match(text, "(^|[^A-Za-z0-9_])" name[n] "[^A-Za-z0-9_]")) return 0
      before = substr(text, 1, RSTART)
      if (before ~ /(^|[^A-Za-z0-9_])(constexpr|extern|inline)[^A-Za-z0-9_]/)
        return before ~ /constexpr/
      star = match(before, /\*[^*]*$/) ? substr(before, RSTART) : before
      return star ~ /(^|[^A-Za-z0-9_])const[^A-Za-z0-9_]/
    }
    function report(n, path) {
      printf "%s%s\t%s\t%s:%d\n", named(path), name[n], kind[n], file[n], line[n]
    }

    END {
      for (n = 1; n <= count; ++n) {
        if (name[n] ~ /^__anon/ || file[n] !~ /\.cpp$/) continue
        k = kind[n]; sk = scopeKind[n]; sp = scopePath[n]
        if (k == "macro") { report(n, ""); continue }
        if (k == "enumerator") {
          # A plain enum puts its enumerators in the scope around it.
          if (sk != "enum" || enumScoped[sp]) continue
          sp = parentOf(sp)
          if (isAnonymous(sp)) report(n, sp)
          continue
        }
        if (sk != "" && sk != "namespace") continue
        if (isAnonymous(sp)) {
          if (k ~ /^(function|variable|class|struct|union|enum|typedef|namespace)$/) report(n, sp)
        } else if (k == "function" || k == "variable") {
          if (props[n] ~ /(^|,)static(,|$)/ || (k == "variable" && isConstVariable(n))) report(n, sp)
        } else if (k ~ /^(class|struct|union|enum|typedef)$/) {
          report(n, sp)
        }
      }
    }'
