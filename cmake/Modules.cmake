# Each folder group below becomes one static library, so a test links only the
# code it exercises and the libraries stay independent of each other.
set(PAPERLANE_PCH_CORE <QtCore/QtCore> <QtGui/QImage> <QtGui/QColor> <vector> <optional> <functional> <memory>)
set(PAPERLANE_PCH_UI ${PAPERLANE_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QBoxLayout> <QtGui/QPainter>)

function(paperlane_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(PAPERLANE_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# paperlane_module(NAME DIRS dir... [RECURSE] [UI] DEPS lib...)
# Sources are globbed so that new files need no CMake edits.
function(paperlane_module name)
  cmake_parse_arguments(M "RECURSE;UI" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    if(M_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    else()
      file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    endif()
    list(APPEND sources ${found})
  endforeach()
  # A library needs at least one translation unit while its folder is still
  # empty. The stub also records the file list: when a glob finds a new header,
  # the stub changes, which makes AUTOMOC look at the library's files again
  # (it otherwise only re-runs for files it already knew).
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_module.cpp")
  string(SHA1 listing "${sources}")
  file(CONFIGURE OUTPUT "${stub}" CONTENT "// generated: keeps the library non-empty (${listing})\n")
  add_library(${name} STATIC ${sources} "${stub}")
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  paperlane_warnings(${name})
  if(M_UI)
    target_precompile_headers(${name} PRIVATE ${PAPERLANE_PCH_UI})
  else()
    target_precompile_headers(${name} PRIVATE ${PAPERLANE_PCH_CORE})
  endif()
endfunction()
