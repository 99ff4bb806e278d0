# penmarl_add_test(<tests/folder/tst_name.cpp> [extra sources...])
# One Qt Test program: links the library, the test doubles and Qt Test, runs on the offscreen
# platform, and is registered with CTest as <folder>_<name> under the label of its folder.
function(penmarl_add_test source)
    get_filename_component(dir ${source} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "^tst_" "" name ${stem})
    set(target tst_${folder}_${name})
    add_executable(${target} ${source} ${ARGN})
    target_link_libraries(${target} PRIVATE penmarl_lib penmarl_test_support Qt6::Test)
    # A test whose source says "runs unprivileged" is run as an unprivileged user under root.
    file(STRINGS ${source} unprivileged LIMIT_COUNT 1 REGEX "runs unprivileged")
    if(unprivileged)
        add_test(NAME ${folder}_${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/run-unprivileged.sh $<TARGET_FILE:${target}>)
    else()
        add_test(NAME ${folder}_${name} COMMAND ${target})
    endif()
    set_tests_properties(${folder}_${name} PROPERTIES
        LABELS ${folder}
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PENMARL_SOURCE_DIR=${PROJECT_SOURCE_DIR};PENMARL_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
