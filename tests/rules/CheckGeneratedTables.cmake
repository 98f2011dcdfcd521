# Reruns a table generator into a scratch folder and fails when any file it
# writes differs from the checked-in one at the same path under the source tree.
# -DPYTHON=... -DGENERATOR=... -DSOURCE_DIR=... -DSCRATCH=...
foreach(var PYTHON GENERATOR SOURCE_DIR SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckGeneratedTables: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" --out "${SCRATCH}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The generator failed (${result}):\n${errors}")
endif()

file(GLOB_RECURSE generated RELATIVE "${SCRATCH}" "${SCRATCH}/*")
if(NOT generated)
  message(FATAL_ERROR "The generator wrote nothing into ${SCRATCH}")
endif()
set(differ)
foreach(rel IN LISTS generated)
  if(NOT EXISTS "${SOURCE_DIR}/${rel}")
    list(APPEND differ "${rel} (not checked in)")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SCRATCH}/${rel}" "${SOURCE_DIR}/${rel}"
    RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${rel}")
  endif()
endforeach()
if(differ)
  list(JOIN differ "\n  " text)
  message(FATAL_ERROR "Checked-in tables differ from the generator's output "
                      "(edit the generator and rerun it):\n  ${text}")
endif()
list(LENGTH generated n)
message(STATUS "${n} generated files match the checked-in tables")
