# Plays one level headless and checks that the analytics services received the
# level's start and completion: Ondrix's events, one JSON line per event, and
# the GameAnalytics and attribution calls in the record of outside calls. The
# first level is level number 0 (the count of completed levels). Its start
# tutorial has the second shot tie the first rope to the ground.
file(REMOVE_RECURSE "${DATA}")
# On the first run of a data folder the privacy window holds the SDK's start
# until the player accepts it (the headless player does, half a second after
# it appears); the level started behind it comes before any analytics service.
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${DATA}" --frames 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "first run failed (${status}): ${out}${err}")
endif()
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${DATA}" --levels 1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "game failed (${status}): ${out}${err}")
endif()
if(NOT EXISTS "${DATA}/outside-calls.jsonl")
  message(FATAL_ERROR "no record of outside calls")
endif()
file(READ "${DATA}/ondrix-events.jsonl" events)
foreach(event IN ITEMS
        [=["instance":null,"event":"game_start_level","properties":{"level_number":0,"level_id":"level_1"}}]=]
        [=["instance":null,"event":"game_complete_level","properties":{"level_number":0,"level_id":"level_1"}}]=])
  string(FIND "${events}" "${event}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing event ${event}\nin:\n${events}")
  endif()
endforeach()
file(READ "${DATA}/outside-calls.jsonl" calls)
foreach(call IN ITEMS
        [=["client":"GameAnalytics","method":"newProgressionEvent","args":{"status":"Start","progression":"Level_0"}}]=]
        [=["client":"GameAnalytics","method":"newProgressionEvent","args":{"status":"Complete","progression":"Level_0"}}]=]
        [=["client":"GameAnalytics","method":"newDesignEvent","args":{"eventName":"level_win_stats","fields":{"Level":0,"kills":3,"shots":3}}}]=]
        [=["client":"AppsFlyer","method":"sendEvent","args":{"eventName":"level_achieved","eventValues":{"level":"0"}}}]=])
  string(FIND "${calls}" "${call}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing call ${call}\nin:\n${calls}")
  endif()
endforeach()
