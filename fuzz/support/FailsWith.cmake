# Runs a command (fuzz_replay, make_fuzz_seeds) and passes only when it fails
# with the exit status expected and prints a line holding the text expected:
# the text alone would pass a program that reports a fault and still exits 0,
# the status alone one that fails for another reason.
#   cmake -DSTATUS=<exit status> -DTEXT=<text> [-DSCRATCH=<folder>]
#         -P FailsWith.cmake -- COMMAND [ARG]...
#
# SCRATCH, when given, is made afresh and the command runs in it, among the
# shapes of folder it may be pointed at (by these relative paths):
#   empty/                        nothing in it
#   nested/inner/seed             its one seed in a folder inside it
#   dangling/seed, dangling/gone  a seed beside a link to nothing
#   locked/seed                   a folder no one may read or search
#   readonly/                     a folder no one may write
#   file                          a file
#   pictures/locked.png           a picture's name on a file no one may read
# COPY, when given with SCRATCH, names files copied into SCRATCH/scripts/
# first: a script that works in its folder's parent (scripts/fuzz.sh) then
# works in the scratch folder, whatever it would have built or written.
# Permission bits do not stop root, whose capabilities pass them by: run as
# root, the command runs under setpriv without those two capabilities in its
# bounding set, which the exec as root then does not give back.

cmake_minimum_required(VERSION 3.25)

set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no command after --")
endif()

# chmod MODE FOLDER...
function(set_mode mode)
  execute_process(COMMAND chmod ${mode} ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

if(SCRATCH)
  # A run stopped before the end leaves the folders shut.
  if(IS_DIRECTORY "${SCRATCH}/locked")
    set_mode(755 "${SCRATCH}/locked" "${SCRATCH}/readonly")
  endif()
  file(REMOVE_RECURSE "${SCRATCH}")
  file(MAKE_DIRECTORY "${SCRATCH}/empty" "${SCRATCH}/nested/inner" "${SCRATCH}/dangling" "${SCRATCH}/locked"
                      "${SCRATCH}/readonly" "${SCRATCH}/pictures")
  foreach(seed IN ITEMS nested/inner/seed dangling/seed locked/seed file pictures/locked.png)
    file(WRITE "${SCRATCH}/${seed}" "seed")
  endforeach()
  file(CREATE_LINK "${SCRATCH}/no-such-file" "${SCRATCH}/dangling/gone" SYMBOLIC)
  set_mode(000 "${SCRATCH}/locked" "${SCRATCH}/pictures/locked.png")
  set_mode(555 "${SCRATCH}/readonly")
  if(COPY)
    file(COPY ${COPY} DESTINATION "${SCRATCH}/scripts")
  endif()
endif()

execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(user STREQUAL "0")
  find_program(SETPRIV setpriv REQUIRED)
  list(PREPEND command "${SETPRIV}" --bounding-set=-dac_override,-dac_read_search)
endif()

set(folder "")
if(SCRATCH)
  set(folder WORKING_DIRECTORY "${SCRATCH}")
endif()
execute_process(COMMAND ${command} ${folder} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(SCRATCH)
  set_mode(755 "${SCRATCH}/locked" "${SCRATCH}/readonly")
endif()
list(JOIN command " " shown)
message(STATUS "${shown}: exit status ${result}\n${output}")
if(NOT result STREQUAL STATUS)
  message(FATAL_ERROR "the command exited with ${result}, not ${STATUS}")
endif()
string(FIND "${output}" "${TEXT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the command printed no line holding \"${TEXT}\"")
endif()
