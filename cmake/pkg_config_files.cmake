# pkg-config files for C and C++ programs: textwin (the library),
# textwin-terminal and textwin-headless (each with its backend). The prefix
# is found from the file's own place, so an installed tree may be moved.
#
# Static libraries need the C++ runtime (see TEXTWIN_CXX_RUNTIME_LIBS) and
# terminfo on every link line (Libs, Requires); shared ones only when
# linking statically (Libs.private, Requires.private).
set(TEXTWIN_CXX_RUNTIME "")
foreach(lib ${TEXTWIN_CXX_RUNTIME_LIBS})
  string(APPEND TEXTWIN_CXX_RUNTIME " -l${lib}")
endforeach()
if(BUILD_SHARED_LIBS)
  set(TEXTWIN_PC_LIBS "")
  set(TEXTWIN_PC_LIBS_PRIVATE "Libs.private:${TEXTWIN_CXX_RUNTIME}")
  set(TEXTWIN_PC_TERMINAL_REQUIRES "textwin")
  set(TEXTWIN_PC_TERMINAL_REQUIRES_PRIVATE "Requires.private: ${TEXTWIN_TINFO_MODULE_NAME}")
else()
  set(TEXTWIN_PC_LIBS "${TEXTWIN_CXX_RUNTIME}")
  set(TEXTWIN_PC_LIBS_PRIVATE "")
  set(TEXTWIN_PC_TERMINAL_REQUIRES "textwin ${TEXTWIN_TINFO_MODULE_NAME}")
  set(TEXTWIN_PC_TERMINAL_REQUIRES_PRIVATE "")
endif()
set(TEXTWIN_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TEXTWIN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /prefix/${TEXTWIN_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(TEXTWIN_PC_PREFIX "\${pcfiledir}/${up}")
endif()
foreach(package textwin textwin-terminal textwin-headless)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${package}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${package}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${package}.pc DESTINATION ${TEXTWIN_PC_DIR})
endforeach()
