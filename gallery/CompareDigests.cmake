# The comparison of two renderings' digests: the same digests pass; digests that differ in one
# band of rows fail, naming the sheet and the rows.
#   cmake -DGALLERY=<vireo-gallery> -DOUT=<scratch folder> -P CompareDigests.cmake
if(NOT GALLERY OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DGALLERY=<program> -DOUT=<folder> -P CompareDigests.cmake")
endif()
file(REMOVE_RECURSE "${OUT}")
set(same "40 40\naaaa\nbbbb\ncccc\n")
set(other "40 40\naaaa\nbbbb\ndddd\n")
file(WRITE "${OUT}/a/sheet.png.digest" "${same}")
file(WRITE "${OUT}/b/sheet.png.digest" "${same}")
file(WRITE "${OUT}/c/sheet.png.digest" "${other}")
execute_process(COMMAND "${GALLERY}" --compare "${OUT}/a" "${OUT}/b"
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the same digests compared as different:\n${report}")
endif()
execute_process(COMMAND "${GALLERY}" --compare "${OUT}/a" "${OUT}/c"
                RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_QUIET)
if(result EQUAL 0 OR NOT report MATCHES "sheet.png: pixels differ within rows 32-47")
  message(FATAL_ERROR "digests that differ in rows 32-47 were not named:\n${report}")
endif()
file(REMOVE_RECURSE "${OUT}")
