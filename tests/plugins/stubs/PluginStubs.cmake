# The plug-in host's tests load these stub plug-ins: one library per version and fault, each
# in a folder of its own (stubs/<variant>/lib<kind>Stub.so), with its versions embedded as
# plug-in metadata.
set(VX_STUB_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VX_STUB_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/plugin-stubs)

function(vx_plugin_stub variant kind short_version version)
    set(target plugin_stub_${variant})
    set(meta_dir ${CMAKE_CURRENT_BINARY_DIR}/plugin-stub-metadata/${variant})
    file(WRITE ${meta_dir}/stub_metadata.json
         "{ \"CFBundleShortVersionString\": \"${short_version}\", \"CFBundleVersion\": \"${version}\" }\n")
    add_library(${target} MODULE ${VX_STUB_SOURCE_DIR}/${kind}Stub.cpp)
    target_include_directories(${target} PRIVATE ${meta_dir} ${VX_STUB_SOURCE_DIR}
                                                 ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE Qt6::Gui)
    set_target_properties(${target} PROPERTIES AUTOMOC ON OUTPUT_NAME ${kind}Stub PREFIX "lib"
                          LIBRARY_OUTPUT_DIRECTORY ${VX_STUB_OUTPUT_DIR}/${variant})
    if(ARGN)
        target_compile_definitions(${target} PRIVATE ${ARGN})
    endif()
    add_dependencies(tests_plugins ${target})
endfunction()

vx_plugin_stub(vetrix-2.01 Vetrix 2.01 201)
vx_plugin_stub(vetrix-2.02 Vetrix 2.02 202)
vx_plugin_stub(vetrix-2.1 Vetrix 2.1 210)
vx_plugin_stub(vetrix-failing Vetrix 2.1 210 VX_STUB_FAIL_INITIALIZE)
vx_plugin_stub(comparo-1.0 Comparo 1.0 100)

add_library(plugin_stub_no-root MODULE ${VX_STUB_SOURCE_DIR}/NoRootObject.cpp)
set_target_properties(plugin_stub_no-root PROPERTIES OUTPUT_NAME VetrixStub PREFIX "lib"
                      LIBRARY_OUTPUT_DIRECTORY ${VX_STUB_OUTPUT_DIR}/no-root)
add_dependencies(tests_plugins plugin_stub_no-root)

target_compile_definitions(tests_plugins PRIVATE VX_PLUGIN_STUBS_DIR="${VX_STUB_OUTPUT_DIR}")

# The end-to-end test starts the real editor.
add_dependencies(tests_plugins VelloxX)
target_compile_definitions(tests_plugins PRIVATE VX_EDITOR_PATH="$<TARGET_FILE:VelloxX>")
