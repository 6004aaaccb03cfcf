# Plays ten bundled levels twice on fresh data folders: every screen between
# levels and of the hero's death is reached by the menu player, the two runs
# print the same lines, every level ends within its time and nothing is
# logged as an error.
cmake_minimum_required(VERSION 3.20)  # IN_LIST in script mode
set(expected_screens
    "main menu"
    "shop"
    "stats upgrades"
    "buildings"
    "piggy bank"
    "win menu"
    "win menu multiplier"
    "item opening bar"
    "opened item"
    "chests room"
    "rate-us"
    "weekly bonus"
    "bonus carousel"
    "rolling offer"
    "weapon trial"
    "revive offer")

function(play data out)
  execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${data}" --levels 10 --level-seconds 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "game --levels 10 failed (${status}): ${output}${err}")
  endif()
  if(NOT output MATCHES "game: run 1, ran [0-9]+ frames, [0-9]+ objects alive, 0 errors logged, 10 levels completed")
    message(FATAL_ERROR "not every level completed, or errors were logged: ${output}")
  endif()
  # The wall-clock line goes to stderr; drop it wherever it lands.
  string(REGEX REPLACE "[^\n]*wall-clock[^\n]*\n?" "" output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${DATA}/a" "${DATA}/b")
play("${DATA}/a" first)
play("${DATA}/b" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs differ:\n${first}\n----\n${second}")
endif()

string(REGEX MATCH "game: screens reached: [^\n]*" reached "${first}")
if(NOT reached)
  message(FATAL_ERROR "no screens line: ${first}")
endif()
string(REPLACE "game: screens reached: " "" reached "${reached}")
string(REPLACE ", " ";" reached "${reached}")
set(missing "")
foreach(screen IN LISTS expected_screens)
  if(NOT screen IN_LIST reached)
    list(APPEND missing "${screen}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "screens never reached: ${missing} (reached: ${reached})")
endif()
