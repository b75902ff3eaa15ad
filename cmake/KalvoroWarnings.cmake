# Warnings, sanitizers and the unit-test helper shared by every module.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KALVORO_WERROR)
  add_compile_options(-Werror)
endif()
if(KALVORO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KALVORO_TSAN)
  if(KALVORO_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: build them apart")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# kalvoro_add_test(NAME sources... LIBS libs...): one GoogleTest binary registered with CTest.
function(kalvoro_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A test property takes one environment entry here: a list would be split into properties.
  target_compile_definitions(${name} PRIVATE KALVORO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KALVORO_APP_DIR=${KALVORO_APP_DIR}")
endfunction()
