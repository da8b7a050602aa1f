# Installs the hook component into PREFIX and checks that the library sits in the folder the
# programs load it from in an installation (<bin>/../lib/zrv), not under share/.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component hook
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(NOT EXISTS ${PREFIX}/lib/zrv/libuiHook.so)
  message(FATAL_ERROR "libuiHook.so is not in ${PREFIX}/lib/zrv")
endif()
if(EXISTS ${PREFIX}/share/zrv/libuiHook.so)
  message(FATAL_ERROR "libuiHook.so is under share/")
endif()
file(REMOVE_RECURSE ${PREFIX})
