# What each fuzz target links: the library of the code it fuzzes, which links nothing of the
# platform's UI. Used by the fuzz build (fuzz/) and by the corpus regression tests.
function(velloro_fuzz_link target name)
    if(name STREQUAL "list_loader")
        target_link_libraries(${target} PRIVATE velloro_messages)
    elseif(name STREQUAL "vcard_reader")
        target_link_libraries(${target} PRIVATE plat_contacts)
    else()
        message(FATAL_ERROR "fuzz target ${name}: say in fuzz/FuzzTargets.cmake what it links")
    endif()
endfunction()
