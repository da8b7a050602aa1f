# Common compile settings for every target of the project.
add_library(zrv_build_flags INTERFACE)
target_compile_options(zrv_build_flags INTERFACE -Wall -Wextra)
if(ZRV_SANITIZE)
  target_compile_options(zrv_build_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zrv_build_flags INTERFACE -fsanitize=address,undefined)
endif()

# zrv_add_library(name SOURCES ... [QT] [LIBS ...])
function(zrv_add_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC zrv_build_flags ${ARG_LIBS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# zrv_add_test(name SOURCES ... [LIBS ...] [QT]) builds a GoogleTest binary and registers its cases.
function(zrv_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zrv_build_flags GTest::gtest GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE ZRV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(zrv_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zrv_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir])
# With ZRV_BUILD_FUZZ (clang) it is a libFuzzer binary. In the other builds the same entry
# point is linked with a small driver that replays the seed corpus, registered as a test,
# so every fuzzer keeps compiling and its seeds run under the sanitizers.
function(zrv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zrv_build_flags ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(ZRV_BUILD_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    if(ZRV_BUILD_TESTS AND ARG_CORPUS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${ARG_CORPUS})
    endif()
  endif()
endfunction()
