# JUCE 7.0.5's VST3 wrapper detaches the module from the host's run loop on
# Linux as soon as one of its views closes, freezing every other open view
# (the patch says why). Where the installed wrapper still has the fault, the
# module target is built from a patched copy of the framework's plug-in
# client folder in the build folder; the installed JUCE stays untouched, and
# a JUCE without the fault is built as it is. The code concerned is compiled
# on Linux only: other systems' modules take the installed wrapper.
get_filename_component(VELMORA_VST3_WRAPPER_PATCH
    "${CMAKE_CURRENT_LIST_DIR}/../patches/juce-vst3-wrapper-run-loop-entries.patch" ABSOLUTE)

function(velmora_use_patched_vst3_wrapper module_target)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        return()
    endif()

    get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(client "${modules}/juce_audio_plugin_client")
    set(fault "hostRunLoops.erase (runLoop);")
    set(patch_file "${VELMORA_VST3_WRAPPER_PATCH}")

    # Some JUCE releases hold the wrapper in the client's VST3 source itself.
    set(faulty_file "")
    foreach(candidate "${client}/VST3/juce_VST3_Wrapper.cpp" "${client}/juce_audio_plugin_client_VST3.cpp")
        if(EXISTS "${candidate}")
            file(READ "${candidate}" text)
            string(FIND "${text}" "${fault}" found)
            if(NOT found EQUAL -1)
                set(faulty_file "${candidate}")
            endif()
        endif()
    endforeach()
    if(NOT faulty_file)
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${faulty_file}" "${patch_file}")

    find_program(VELMORA_PATCH_PROGRAM patch)
    if(NOT VELMORA_PATCH_PROGRAM)
        message(FATAL_ERROR "The 'patch' program is needed to fix JUCE's VST3 wrapper (${faulty_file})")
    endif()

    # Patched in a scratch copy at every configure; a file of the copy the
    # build compiles is written only when it differs, so that reconfiguring
    # rebuilds nothing.
    set(scratch "${CMAKE_BINARY_DIR}/patched-juce-scratch")
    set(patched_modules "${CMAKE_BINARY_DIR}/patched-juce")
    file(REMOVE_RECURSE "${scratch}")
    file(COPY "${client}" DESTINATION "${scratch}")
    execute_process(
        COMMAND "${VELMORA_PATCH_PROGRAM}" --batch --forward --no-backup-if-mismatch --reject-file=- -p1
                -d "${scratch}/juce_audio_plugin_client" -i "${patch_file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    file(RELATIVE_PATH faulty_part "${modules}" "${faulty_file}")
    set(found 0)
    if(result EQUAL 0)
        file(READ "${scratch}/${faulty_part}" text)
        string(FIND "${text}" "${fault}" found)
    endif()
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "${faulty_file} freezes the module's other views when one closes, "
                            "and ${patch_file} does not fix it:\n${output}")
    endif()

    file(GLOB_RECURSE client_files RELATIVE "${scratch}" "${scratch}/*")
    foreach(client_file IN LISTS client_files)
        get_filename_component(folder "${patched_modules}/${client_file}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${scratch}/${client_file}" "${patched_modules}/${client_file}" ONLY_IF_DIFFERENT)
    endforeach()
    file(REMOVE_RECURSE "${scratch}")

    # The client's VST3 source includes the wrapper by a relative path, and
    # the wrapper the client's headers by the module's name: both from the copy.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^.*/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$"
                                   "${patched_modules}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${sources}")
    target_include_directories(${module_target} BEFORE PRIVATE "${patched_modules}")
endfunction()
