# Files compiled on their own in a unity build (VX_UNITY), each with its reason. Every other file
# shares a batch with its neighbours, so a file-local name (unnamed namespace, static, alias)
# must be specific to its file: a clash shows as a "redefinition" or "is ambiguous" error.
# (src/platform/text/VerticalGlyphs.cpp stays out too, in src/platform/CMakeLists.txt: only it
# sees HarfBuzz's headers.)
# The generated mapping tables: a few large arrays each, nothing gained by batching them.
set(VX_UNITY_EXCLUDED src/platform/*Mapping.cpp)

# root: the repository; targets: one target of each folder whose targets use the files (source
# file properties belong to the folder that defines the target).
function(vx_keep_out_of_unity root)
    set(files "")
    foreach(pattern ${VX_UNITY_EXCLUDED})
        file(GLOB matched ${root}/${pattern})
        list(APPEND files ${matched})
    endforeach()
    foreach(target ${ARGN})
        set_source_files_properties(${files} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
endfunction()
