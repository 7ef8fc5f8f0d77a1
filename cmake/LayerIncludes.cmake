# Checks that the source folders include one another only in the direction of the layers:
# platform <- data <- cards <- features (birthdays, reminders, reports, maintenance, exchange,
# sync, upcoming, find) <- shell.
# A feature never includes another feature; nothing below the shell includes it. Within the
# platform, the Qt-free layers never include platform/qt, which stands on them; the cards
# stay free of Qt too. Only the record store (platform/store) calls SQLite. A folder of src/
# that is in no layer fails the check, so that a new folder is given its place here.
# Run as: cmake -DSOURCE_DIR=<src> -P LayerIncludes.cmake
set(features birthdays reminders reports maintenance exchange sync upcoming find)
set(allowed_platform platform)
set(allowed_helpreader platform)
set(allowed_data platform data)
set(allowed_cards platform data cards)
foreach(feature IN LISTS features)
  set(allowed_${feature} platform data cards ${feature})
endforeach()
set(allowed_shell platform data cards shell ${features})

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(wrong "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()  # main.cpp, which starts the shell
  endif()
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(NOT DEFINED allowed_${layer})
    string(APPEND wrong "  ${source}: the folder ${layer} is in no layer\n")
    continue()
  endif()
  if(NOT source MATCHES "^platform/store/")
    file(STRINGS "${SOURCE_DIR}/${source}" calls REGEX "sqlite3_[a-z_0-9]+ *\\(")
    foreach(line IN LISTS calls)
      string(STRIP "${line}" line)
      string(APPEND wrong "  ${source}: ${line} (SQLite outside the record store)\n")
    endforeach()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
    list(FIND allowed_${layer} "${target}" found)
    if(found EQUAL -1)
      string(APPEND wrong "  ${source}: ${line}\n")
    elseif((source MATCHES "^platform/" OR source MATCHES "^cards/")
           AND NOT source MATCHES "^platform/qt/" AND line MATCHES "^#include \"platform/qt/")
      string(APPEND wrong "  ${source}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "Sources against the layers:\n${wrong}")
endif()
