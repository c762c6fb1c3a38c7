# Fails when a source of the core library includes a header of the window
# layer: a Qt widget, printing or multimedia module, or a file of src/gui.
# Run by the build as: cmake -DSTAMP=<file> -DSOURCE_LIST=<file, one path a line> -P CheckCoreIncludes.cmake
set(forbidden "#[ \t]*include[ \t]*[<\"](QtWidgets|QtPrintSupport|QtMultimedia|QtMultimediaWidgets|gui)/")
file(STRINGS "${SOURCE_LIST}" sources)
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "${forbidden}")
  foreach(line IN LISTS lines)
    list(APPEND offenders "${source}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "The core library must not include the window layer:\n  ${text}")
endif()
file(TOUCH "${STAMP}")
