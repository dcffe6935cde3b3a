# Shared settings for every target of our own: strict warnings and the optional sanitizers.
function(kvl_strict target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wcast-qual -Wformat=2)
  if(KVL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KVL_SANITIZE)
    # Any finding ends the program, so a test that trips one fails.
    target_compile_options(${target} PRIVATE -fsanitize=${KVL_SANITIZE} -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${KVL_SANITIZE})
  endif()
endfunction()

# kvl_library(NAME sources... DEPS libs...): one library per layer folder, named kvl_<NAME>.
function(kvl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(kvl_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kvl_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(kvl_${name} PUBLIC ${ARG_DEPS})
  kvl_strict(kvl_${name})
endfunction()

# kvl_test(NAME sources... DEPS libs...): one GoogleTest executable registered with CTest.
function(kvl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} kvl_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  kvl_strict(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
