# Every header compiles on its own: one generated file per header includes it twice (once for what it
# uses, once for its include guard) and nothing else, compiled for syntax only. A header that leans on
# what an earlier include or a unity batch happened to bring in fails here, in every build tree that
# turns the check on, instead of in someone else's build.
set(header_check_dirs engine desktop_sdk game scenes app fuzz)
if(SKYSWARM_TESTS)
  list(APPEND header_check_dirs tests)
endif()
set(header_check_srcs)
foreach(dir ${header_check_dirs})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(header ${headers})
    if(header MATCHES "/window/" AND NOT TARGET skyswarm_window)
      continue()
    endif()
    set(generated ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    file(CONFIGURE OUTPUT ${generated} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND header_check_srcs ${generated})
  endforeach()
endforeach()

add_library(header_check OBJECT ${header_check_srcs})
set_target_properties(header_check PROPERTIES UNITY_BUILD OFF
  CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax-only)
target_include_directories(header_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(header_check PRIVATE sim soak CLI11::CLI11)
# What the test build passes its helpers' headers; the values do not matter for syntax.
target_compile_definitions(header_check PRIVATE SKYSWARM_SIM_BINARY="skyswarm-sim" SKYSWARM_SOAK_BINARY="skyswarm-soak"
  SKYSWARM_TEST_HELPER_DIR=".")
if(TARGET skyswarm_window)
  target_link_libraries(header_check PRIVATE skyswarm_window)
endif()
if(SKYSWARM_TESTS)
  target_include_directories(header_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(header_check PRIVATE GTest::gtest GTest::gmock)
  if(HTTPLIB_FOUND)
    target_link_libraries(header_check PRIVATE PkgConfig::HTTPLIB)
    target_compile_definitions(header_check PRIVATE SKYSWARM_HAVE_HTTPLIB=1)
  endif()
endif()
