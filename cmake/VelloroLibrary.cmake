# One static library per folder: every .cpp and .h in it (not in sub-folders), but the files
# named after EXCLUDE (those a smaller library of the folder holds, listed in DEPS).
function(velloro_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# One GoogleTest executable per test folder: every .cpp in it. PROGRAM: the tests start the
# application's code as main does (tests/support/program/ProgramSetup.cpp).
function(velloro_test name)
    cmake_parse_arguments(ARG "PROGRAM" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    if(ARG_PROGRAM)
        list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/program/ProgramSetup.cpp)
        list(APPEND ARG_DEPS velloro_app plat_ui_automation)
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
    add_dependencies(${name} velloro_resources)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELLORO_SMS_RESOURCES=${VELLORO_RESOURCES_BUILD_DIR};LANG=en_US.UTF-8;TZ=UTC"
        DISCOVERY_TIMEOUT 60)
endfunction()
