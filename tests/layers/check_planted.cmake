# Runs the include checker over the small planted tree and requires it to fail with
# exactly the expected lines: one for each kind of include that points the wrong way.
execute_process(COMMAND "${CHECK}" "${TREE}" --shared-forms "platform,core"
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
