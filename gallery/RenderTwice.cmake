# Renders every page of the gallery twice, in two runs of the program side by side, and fails
# naming each sheet the two runs drew differently or only one of them wrote: a sheet is a
# picture of one state, the same on every run. The runs write the sheets' digests, not the
# pictures: encoding and decoding PNGs took most of the check's time.
#   cmake -DGALLERY=<vireo-gallery> -DOUT=<scratch folder> -P RenderTwice.cmake
if(NOT GALLERY OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DGALLERY=<program> -DOUT=<folder> -P RenderTwice.cmake")
endif()
file(REMOVE_RECURSE "${OUT}/first" "${OUT}/second")
# The two runs side by side; each one's list of written sheets goes nowhere.
execute_process(
  COMMAND sh -c "\"$0\" --digest --out \"$1/first\" >/dev/null & first=$!
                 \"$0\" --digest --out \"$1/second\" >/dev/null; second=$?
                 wait $first || exit 1; exit $second"
          "${GALLERY}" "${OUT}"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a rendering of the gallery failed:\n${errors}")
endif()
execute_process(COMMAND "${GALLERY}" --compare "${OUT}/first" "${OUT}/second"
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the two renderings differ:\n${report}")
endif()
message(STATUS "${report}")
file(REMOVE_RECURSE "${OUT}/first" "${OUT}/second")
