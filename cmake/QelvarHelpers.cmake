# qelvar_library(<name> DIR <folder> [QT] DEPS <targets...>)
# One static library per source folder; sources are every .cpp in the folder, so a new file
# needs no edit here. Dependencies are given explicitly so that they only run one way.
function(qelvar_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
    if(NOT sources)
        # A folder without sources yet still takes part in the dependency chain.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if("${ARG_DEPS}" MATCHES "Qt6::")
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# qelvar_copy_to_program_dir(<target> FILES <files...> [DEST <subfolder>])
# Copies resource files beside the built executables and installs them beside the installed ones.
function(qelvar_resources target)
    cmake_parse_arguments(ARG "" "DEST" "FILES" ${ARGN})
    set(outputs)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(fname ${file} NAME)
        set(out ${QELVAR_PROGRAM_DIR}/${ARG_DEST}/${fname})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out}
            DEPENDS ${file} VERBATIM)
        list(APPEND outputs ${out})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    install(FILES ${ARG_FILES} DESTINATION ${QELVAR_INSTALL_PROGRAM_DIR}/${ARG_DEST})
endfunction()
