# Registers one CTest test per GoogleTest suite of a test program: the program runs once per
# suite, with all of the suite's cases, instead of once per case. Run after the program is
# built:
#   cmake -DTEST_EXECUTABLE=<program> -DTEST_PREFIX=<name> -DTEST_ENVIRONMENT=<VAR=value>
#         -DTEST_TIMEOUT=<seconds> -DCTEST_FILE=<file> -P GTestSuites.cmake
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${TEST_ENVIRONMENT} ${TEST_EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT ${TEST_TIMEOUT})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# Suites start in the first column and end in "." (a typed suite adds "  # TypeParam = ...");
# their cases follow, indented.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(name "${TEST_PREFIX}:${suite}")
        string(APPEND script
            "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
    endif()
endforeach()
if(script STREQUAL "")
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
