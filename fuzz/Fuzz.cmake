# The fuzz targets (fuzz/targets/) and the planted faults (fuzz/planted/), built two ways:
# - with SKYSWARM_FUZZ (clang): skyswarm-fuzz and skyswarm-fuzz-planted, libFuzzer binaries;
# - in the test build (g++ or clang): fuzz_replay_tests, which replays every seed and kept crash,
#   and fuzz_planted_replay, whose planted inputs must end in a sanitizer report.
# Target files register themselves at start-up, so they are linked into each program as objects
# (never through a static library the linker could drop them from) and compiled outside unity
# batches. A tree that builds both programs compiles them once.
function(skyswarm_fuzz_settings name)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE SKYSWARM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

function(skyswarm_fuzz_objects name)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/fuzz/FuzzTarget.cpp ${ARGN})
  skyswarm_fuzz_settings(${name})
endfunction()

function(skyswarm_fuzz_program name main objects)
  add_executable(${name} ${main} $<TARGET_OBJECTS:${objects}>)
  skyswarm_fuzz_settings(${name})
endfunction()

if(SKYSWARM_FUZZ OR SKYSWARM_TESTS)
  file(GLOB fuzz_target_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/targets/*.cpp)
  file(GLOB fuzz_planted_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/planted/*.cpp)
  skyswarm_fuzz_objects(fuzz_target_objects ${fuzz_target_srcs})
  target_link_libraries(fuzz_target_objects PRIVATE sim)
  skyswarm_fuzz_objects(fuzz_planted_objects ${fuzz_planted_srcs})
  target_link_libraries(fuzz_planted_objects PRIVATE spdlog::spdlog)
endif()

if(SKYSWARM_FUZZ)
  skyswarm_fuzz_program(skyswarm-fuzz ${CMAKE_SOURCE_DIR}/fuzz/LibFuzzerMain.cpp fuzz_target_objects)
  target_link_libraries(skyswarm-fuzz PRIVATE sim)
  skyswarm_fuzz_program(skyswarm-fuzz-planted ${CMAKE_SOURCE_DIR}/fuzz/LibFuzzerMain.cpp fuzz_planted_objects)
  target_link_libraries(skyswarm-fuzz-planted PRIVATE spdlog::spdlog)
  target_link_options(skyswarm-fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(skyswarm-fuzz-planted PRIVATE -fsanitize=fuzzer)
endif()

if(SKYSWARM_TESTS)
  skyswarm_fuzz_program(fuzz_replay_tests ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp fuzz_target_objects)
  target_link_libraries(fuzz_replay_tests PRIVATE sim GTest::gtest)
  gtest_discover_tests(fuzz_replay_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

  skyswarm_fuzz_program(fuzz_planted_replay ${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp fuzz_planted_objects)
  target_link_libraries(fuzz_planted_replay PRIVATE spdlog::spdlog GTest::gtest)
  # Only the sanitizer build can catch them; each input must end in its sanitizer's report.
  if(SKYSWARM_SANITIZE)
    foreach(planted "overread;AddressSanitizer: heap-buffer-overflow" "overflow;runtime error: signed integer overflow"
                    "division;runtime error: division by zero")
      list(GET planted 0 fault)
      list(GET planted 1 report)
      file(GLOB inputs ${CMAKE_SOURCE_DIR}/fuzz/planted/inputs/planted_${fault}/*)
      add_test(NAME PlantedFault.${fault} COMMAND fuzz_planted_replay --run planted_${fault} ${inputs})
      set_tests_properties(PlantedFault.${fault} PROPERTIES PASS_REGULAR_EXPRESSION "${report}" TIMEOUT 60)
    endforeach()
  endif()
endif()
