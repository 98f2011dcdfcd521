# The legal notice the Legal dialog shows: "Legal/readme.txt" one folder
# above the executable's folder. Assembled from the project's licence, the
# note on the project's own artwork and fonts and Qt's LGPL-3 notice (with
# the licence texts when the system provides them). Its first line is plain
# text, so the dialog shows the file as plain text.
#
# Run as a script: cmake -DOUT=<file> -DSOURCE_DIR=<project> -P LegalNotice.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  set(parts
    ${SOURCE_DIR}/shell/legal/Header.txt
    ${SOURCE_DIR}/LICENSE
    ${SOURCE_DIR}/shell/legal/QtNotice.txt)
  foreach(licence LGPL-3 GPL-3)
    if(EXISTS /usr/share/common-licenses/${licence})
      list(APPEND parts /usr/share/common-licenses/${licence})
    endif()
  endforeach()
  set(text "")
  foreach(part IN LISTS parts)
    file(READ ${part} content)
    string(APPEND text "${content}\n")
  endforeach()
  file(WRITE ${OUT}.tmp "${text}")
  file(RENAME ${OUT}.tmp ${OUT})
  return()
endif()

set(VIREO_LEGAL_NOTICE ${PROJECT_BINARY_DIR}/Legal/readme.txt)
set(VIREO_LEGAL_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
add_custom_command(OUTPUT ${VIREO_LEGAL_NOTICE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/Legal
  COMMAND ${CMAKE_COMMAND} -DOUT=${VIREO_LEGAL_NOTICE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -P ${VIREO_LEGAL_SCRIPT}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/shell/legal/Header.txt
    ${PROJECT_SOURCE_DIR}/shell/legal/QtNotice.txt ${VIREO_LEGAL_SCRIPT}
  COMMENT "Legal notice")
add_custom_target(vireo_legal_notice ALL DEPENDS ${VIREO_LEGAL_NOTICE})
# Installed beside the executables' folder (bin/): <prefix>/Legal/readme.txt.
install(FILES ${VIREO_LEGAL_NOTICE} DESTINATION Legal)

# vireo_legal_notice_for(<target>): the notice one folder above the folder
# of an executable that is built somewhere else than one level below the
# build tree's top.
function(vireo_legal_notice_for target)
  add_dependencies(${target} vireo_legal_notice)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/../Legal
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/Legal/readme.txt
      $<TARGET_FILE_DIR:${target}>/../Legal/readme.txt)
endfunction()
