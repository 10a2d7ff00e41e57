# Runs the include checker over the small planted tree and requires it to fail with
# exactly the expected lines: one for each kind of include that points the wrong way,
# and with a list of known ones (KNOWN), the listed one counted and the stale one named.
set(known_option)
if(KNOWN)
  set(known_option --known "${KNOWN}")
endif()
execute_process(COMMAND "${CHECK}" "${TREE}" ${known_option} --shared-forms "platform,core"
                        -- platform core jobs callsheets+map
                RESULT_VARIABLE result OUTPUT_VARIABLE output)
file(READ "${EXPECTED}" expected)
string(REPLACE "${TREE}/" "" output "${output}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the checker exited ${result}, not 1:\n${output}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the checker printed:\n${output}\nexpected:\n${expected}")
endif()
