# What each fuzz target links: only the code it fuzzes, so that the fuzz build need not build the
# platform's UI. Used by the fuzz build (fuzz/) and by the corpus regression tests.
function(velloro_fuzz_link target name)
    if(name STREQUAL "list_loader")
        target_link_libraries(${target} PRIVATE velloro_list_files)
    elseif(name STREQUAL "vcard_reader")
        set(dir ${PROJECT_SOURCE_DIR}/platform/contacts)
        target_sources(${target} PRIVATE ${dir}/VCardReader.cpp ${dir}/VCardLine.cpp
                                         ${dir}/VCardValue.cpp ${dir}/Person.cpp
                                         ${dir}/MultiValue.cpp)
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PRIVATE plat_foundation ICU::uc)
    else()
        message(FATAL_ERROR "fuzz target ${name}: say in fuzz/FuzzTargets.cmake what it links")
    endif()
endfunction()
