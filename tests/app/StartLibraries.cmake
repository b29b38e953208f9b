# Checks that the program does not load at start the Qt libraries it only
# needs for downloads and printing (their modules load them on first use), nor
# Qt's DOM library (documents are read with the stream reader of Qt's core):
# each costs resident memory and start time, with all it pulls in.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Cannot read the dynamic section of ${PROGRAM}")
endif()
foreach(library Qt6Network Qt6PrintSupport Qt6Xml)
  if(dynamic MATCHES "NEEDED[^\n]*lib${library}\\.so")
    message(FATAL_ERROR "${PROGRAM} loads lib${library} at start")
  endif()
endforeach()
